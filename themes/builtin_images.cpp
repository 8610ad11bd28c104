/*
 * Supplies the fallback pictures compiled into the program and the key lists that theme loading
 * also uses. LoadBuiltinImages builds each resource path from a key of ButtonKeys or IconKeys and
 * stores the image under that key, giving the menu and toolbar maps the same icon. IconPixels maps
 * a UI size code to the toolbar icon size.
 */
#include <QString>

#include "app/setting_codes.h"
#include "themes/image_sets.h"

// The built-in pictures are compiled into the GUI module as Qt resources
// (themes/builtin/builtin_images.qrc): icons/<key>.png at 16 px, buttons/<key>.png, banner.bmp
// and picture.png under ":/builtin/".

namespace {

// An absent resource yields a null QImage rather than an error, so its key simply holds an empty
// picture.
QImage BuiltinImage(const std::string& path) {
    return QImage(QString::fromStdString(":/builtin/" + path));
}

}  // namespace

const std::vector<std::string>& ButtonKeys() {
    // Built on the first call and returned by reference, so every caller walks one vector in one
    // order.
    static const std::vector<std::string> keys{"Convert", "InFiles", "InFolder"};
    return keys;
}

const std::vector<std::string>& IconKeys() {
    static const std::vector<std::string> keys{"New",
                                               "Add",
                                               "InFiles",
                                               "InFolder",
                                               "OutFolder",
                                               "OutFormat",
                                               "FavFolder",
                                               "ImportFiles",
                                               "ExportFiles",
                                               "Exit",
                                               "Copy",
                                               "Delete",
                                               "SelectAll",
                                               "Convert",
                                               "Error",
                                               "Preferences",
                                               "CustomConverter",
                                               "Help",
                                               "Email",
                                               "Web",
                                               "Updates",
                                               "About"};
    return keys;
}

void LoadBuiltinImages(ImageSets& images) {
    for (const std::string& key : ButtonKeys()) {
        // "Convert", for example, reads :/builtin/buttons/Convert.png; operator[] overwrites any
        // picture already held under the key.
        images.buttons[key] = BuiltinImage("buttons/" + key + ".png");
    }
    for (const std::string& key : IconKeys()) {
        const QImage icon = BuiltinImage("icons/" + key + ".png");
        // One decode serves both sets; QImage copies share their pixel data until one of them is
        // modified.
        images.menuIcons[key] = icon;
        images.toolbarIcons[key] = icon;
    }
    images.banner = BuiltinImage("banner.bmp");
    images.picture = BuiltinImage("picture.png");
}

int IconPixels(int uiSize) {
    // Any code other than the four listed, including an unknown one, gives 16 pixels.
    switch (uiSize) {
        case kUiSize24:
            return 24;
        case kUiSize32:
            return 32;
        case kUiSize48:
            return 48;
        case kUiSize64:
            return 64;
        default:
            return 16;
    }
}
