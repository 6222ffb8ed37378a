#pragma once

#include <QPixmap>

namespace zentrova::pictures {

// The band across the top of the login window.
QPixmap loginBanner(int width, int height);

// The pictures of the main menu's buttons.
QPixmap usersButton(int size);
QPixmap aircraftButton(int size);
QPixmap scaleButton(int size);
QPixmap templatesButton(int size);

} // namespace zentrova::pictures
