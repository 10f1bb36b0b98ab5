// A rule that reaches up into the windows: the floors check must refuse it.
#include "ui/main/main_form.h"
