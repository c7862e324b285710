#pragma once
// The link handler that questions and notices give their links when the caller names none: the
// tool programs answer the links themselves. Empty (the default) leaves such links disabled.

#include "uEventClasses.h"

void SetDefaultStdMeldungLinkHandler(TStdMeldungLinkEvent Handler);
const TStdMeldungLinkEvent &DefaultStdMeldungLinkHandler();
