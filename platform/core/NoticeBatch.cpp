#include "platform/core/NoticeBatch.h"

#include "platform/core/MessageBoxHook.h"

CNoticeBatch::CNoticeBatch()
{
    BeginNoticeBatch();
}

CNoticeBatch::~CNoticeBatch()
{
    EndNoticeBatch();
}
