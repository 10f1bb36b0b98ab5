// Reaches up through a relative path: refused as a quoted include is.
#include "../ui/main/main_form.h"
