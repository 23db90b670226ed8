#pragma once
// Opens a notice batch on this thread for its lifetime (see BeginNoticeBatch
// in MessageBoxHook.h): the notices asked for meanwhile are shown once each
// when the outermost batch ends, or, in a quiet batch, dropped.
class CNoticeBatch {
public:
    enum class Kind { Tell, Quiet };
    explicit CNoticeBatch(Kind kind = Kind::Tell);
    ~CNoticeBatch();
    CNoticeBatch(const CNoticeBatch&) = delete;
    CNoticeBatch& operator=(const CNoticeBatch&) = delete;

private:
    const bool m_bQuiet;
};
