#pragma once
// Readable QString values in the failure messages of the rain data tests.

#include <QString>
#include <ostream>

// QString printing comes from the shared test printers that the build includes everywhere.
#include "QtTestPrinters.h"
