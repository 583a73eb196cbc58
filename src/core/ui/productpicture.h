// The product's own background for built-in pictures (splash, the "Åpner" window): the blue
// gradient from top to bottom, for the caller to write on.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>

QPixmap ProductBackground(const QSize& size);
// The same as an image, which any thread may draw on.
QImage ProductBackgroundImage(const QSize& size);
