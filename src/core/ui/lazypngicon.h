// PNG icons whose pictures are decoded when first drawn, and only at the size drawn.
//
// Qt's own icon engine decodes every file an icon is given as the file is added: a standard
// icon of the style comes in three sizes, the largest 128 pixels square, and each command,
// tool bar and dock that shows one had all three decoded before anything was drawn. With the
// engine installed, an icon made from PNG files notes each file with its size and state and
// decodes a file when a pixmap is first asked of the icon at a size for which that file is the
// one Qt's engine would choose; what follows (scaling, the disabled and selected looks, the
// pixmap cache) is Qt's engine's own, given that one picture.
#pragma once

namespace ostrel::ui {

// Makes every icon given PNG files from now on use the engine; done once per process.
void InstallLazyPngIcons();

} // namespace ostrel::ui
