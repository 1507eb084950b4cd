// Must not compile: a core source reaching a header of the windows library.
#include "shared/forms/Espera.h"
