#include "uVTRComposite.h"

#include "uVTRPrinter.h"

TVTRCompositeReport::TVTRCompositeReport() = default;

TVTRCompositeReport::~TVTRCompositeReport() = default;
