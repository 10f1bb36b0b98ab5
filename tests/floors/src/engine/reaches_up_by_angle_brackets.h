// Reaches up through angle brackets: refused as a quoted include is.
#include <ui/main/main_form.h>
