#pragma once
// The header of the test file in use carries the boxes' parameters and rosettes: both
// dialogs rewrite it when they store a change.

namespace zt {

struct AppContext;
class OperatorPanel;

// Rewrites the header of TestFileName through the test document. Another program
// recording into the file is told as the operations tell it; a header that cannot be
// written shows "磁盘错误，请检查！".
void RewriteTestHeader(const AppContext& ctx, OperatorPanel& panel);

}  // namespace zt
