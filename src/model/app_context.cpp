/*
 * Fills the header text of a new context with spaces.
 */
#include "app_context.h"

namespace zt {

AppContext::AppContext() {
    HeaderText.bytes.fill(' ');
}

}  // namespace zt
