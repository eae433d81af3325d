#pragma once
// The manual's pictures: one function per picture, each building what it shows
// from a fresh Mesa, and the list that names them. A new picture is one more
// function and one more line in the list.
#include <QImage>
#include <QString>
#include <vector>

namespace capturas {

struct Foto {
    const char* archivo;                      // file name under manual/imagenes/
    QImage (*hacer)(const QString& datos);    // `datos`: the sample data folder (datos/)
};

const std::vector<Foto>& fotos();

}  // namespace capturas
