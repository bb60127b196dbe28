/*
 * Adds data export to the page, off by default and doing nothing.
 */
#include "CPageEx.h"

CPageEx::CPageEx(UINT templateId, QWidget* parent) : CPage(templateId, parent) {}

CPageEx::~CPageEx() = default;

BOOL CPageEx::IsEnableDataExport() {
    return FALSE;
}

void CPageEx::DoDataExport() {}
