#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <map>
#include <string>

// The picture of `key` in a picture set as an icon; none when the set lacks it.
inline QIcon IconOf(const std::map<std::string, QImage>& set, const std::string& key) {
    const auto it = set.find(key);
    return it == set.end() ? QIcon() : QIcon(QPixmap::fromImage(it->second));
}
