#pragma once
// Opens a notice batch on this thread for its lifetime (see BeginNoticeBatch
// in MessageBoxHook.h): the notices asked for meanwhile are shown once each
// when the outermost batch ends. A quiet batch drops the one notice it
// names and gathers every other.
#include <QString>

class CNoticeBatch {
public:
    CNoticeBatch();
    // Quiet about the notice with these texts only.
    CNoticeBatch(const QString& droppedChinese, const QString& droppedEnglish);
    ~CNoticeBatch();
    CNoticeBatch(const CNoticeBatch&) = delete;
    CNoticeBatch& operator=(const CNoticeBatch&) = delete;
};
