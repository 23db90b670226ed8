#include "platform/core/NoticeBatch.h"

#include "platform/core/MessageBoxHook.h"

CNoticeBatch::CNoticeBatch(Kind kind) : m_bQuiet(kind == Kind::Quiet)
{
    BeginNoticeBatch(m_bQuiet);
}

CNoticeBatch::~CNoticeBatch()
{
    EndNoticeBatch(m_bQuiet);
}
