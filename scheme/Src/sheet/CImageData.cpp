/*
 * Decodes an image into a QImage owned by m_Bitmap and caches its width and height, either from a
 * file read through CBlobData or straight from a blob in memory. ClearData deletes the decoded
 * image, so each load and the destructor release the previous one.
 */
#include "CImageData.h"

#include <climits>

#include <QImage>

#include "CBlobData.h"
#include "CCommentCreater.h"

namespace SCHEME {

CImageData::CImageData() {
    ClearData();
}

CImageData::~CImageData() {
    ClearData();
}

void CImageData::ClearData() {
    delete m_Bitmap;
    m_Bitmap = nullptr;
    m_Width = 0;
    m_Height = 0;
}

int CImageData::LoadImage(const CString& path, CString* error) {
    CCommentCreater comment(error, "CImageData::LoadImage");
    ClearData();
    CBlobData data;
    CString readError;
    // The read error stays in readError; the caller only gets the general load message.
    if (!data.LoadFile(path, &readError)) {
        comment.CreateComment("Ошибка загрузки изображения.", 0);
        return 0;
    }
    return LoadImage(data, error);
}

int CImageData::LoadImage(const CBlobData& data, CString* error) {
    CCommentCreater comment(error, "CImageData::LoadImage");
    ClearData();
    // loadFromData takes an int length, so blobs over INT_MAX bytes are refused, as are empty ones
    // and data Qt cannot decode.
    auto* image = new QImage;
    const auto* bytes = static_cast<const uchar*>(data.m_hData);
    const bool decoded = bytes && data.m_dwDataLength > 0 &&
                         data.m_dwDataLength <= size_t(INT_MAX) &&
                         image->loadFromData(bytes, int(data.m_dwDataLength)) && !image->isNull();
    if (!decoded) {
        delete image;
        comment.CreateComment("Ошибка загрузки изображения.", 0);
        return 0;
    }
    m_Bitmap = image;
    m_Width = unsigned(image->width());
    m_Height = unsigned(image->height());
    return 1;
}

}  // namespace SCHEME
