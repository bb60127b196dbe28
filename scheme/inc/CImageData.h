#pragma once

#include "CString.h"
#include "QorDatExport.h"
#include "_non_copyable_t.h"

class QImage;

namespace SCHEME {

class CBlobData;

/// A decoded picture (the blank of an answer sheet) with its size in pixels. The picture belongs
/// to the object.
class QOR_DAT_API CImageData : public _non_copyable_t {
public:
    CImageData();
    ~CImageData() override;

    void ClearData();
    /// Decodes a picture file; 0 with "Ошибка загрузки изображения." when it is not a picture the
    /// decoder knows (the previous picture is gone either way).
    int LoadImage(const CString& path, CString* error);
    /// The same for a picture file held in memory.
    int LoadImage(const CBlobData& data, CString* error);

    /// The picture, or null when there is none.
    const QImage* GetBitmap() const { return m_Bitmap; }
    unsigned int GetWidth() const { return m_Width; }
    unsigned int GetHeight() const { return m_Height; }

private:
    QImage* m_Bitmap = nullptr;
    unsigned int m_Width = 0;
    unsigned int m_Height = 0;
};

}  // namespace SCHEME
