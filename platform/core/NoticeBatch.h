#pragma once
// Opens a notice batch on this thread for its lifetime (see BeginNoticeBatch
// in MessageBoxHook.h): the notices asked for meanwhile are shown once each
// when the outermost batch ends.
class CNoticeBatch {
public:
    CNoticeBatch();
    ~CNoticeBatch();
    CNoticeBatch(const CNoticeBatch&) = delete;
    CNoticeBatch& operator=(const CNoticeBatch&) = delete;
};
