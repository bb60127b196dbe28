#pragma once

// Appendices held in memory on a look appeal, for the appendix page and the checksum dialog.
#include <QDir>

#include <fstream>

#include "CAppeal.h"
#include "CAppealAppendix.h"
#include "Look.h"

namespace Look {

/// Adds an appendix `name` holding `content` to the appeal, read from a file in the image
/// folder of the context's settings; null when it cannot be read.
inline CAppealAppendix* AddAppendix(Context& context, CAppeal& appeal, const char* name,
                                    const char* content) {
    const CString folder = context.Settings().GetImageSheets();
    QDir().mkpath(QString::fromLocal8Bit(folder.GetString()));
    const CString path = folder + name;
    std::ofstream(path.GetString(), std::ios::binary) << content;
    _smart_ptr_t<CAppealAppendix> appendix(new CAppealAppendix());
    appendix->SetREGIONCODE(appeal.GetREGIONCODE());
    appendix->SetAppealFK(appeal.GetAppealID());
    appendix->SetFileName(name);
    CString error;
    if (!appendix->LoadFile(path, &error))
        return nullptr;
    appendix->SetAppeal(&appeal);
    appendix->SetObjectAppendixAppeal(&appeal);
    appeal.GetAppendixes()->Add(appendix);
    return appendix.get();
}

}  // namespace Look
