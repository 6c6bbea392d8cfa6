// The GL driver's one-off allocations, named for LeakSanitizer.
#include "support/gl_sanitizer_support.h"
