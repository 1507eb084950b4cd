#include "shared/texto/Justificacao.h"

namespace pellurix {

namespace {
const QChar kBranco = QLatin1Char(' ');

// Widens the gaps of a line that ends in its cutting blank until it is `largura` long.
void alargar(QString& linha, int largura)
{
    // Only blanks before the closing one are gaps; without any, the line is filled at its end.
    const qsizetype ultimaLacuna = linha.lastIndexOf(kBranco, linha.size() - 2);
    if (linha.size() < 2 || ultimaLacuna < 0) {
        linha += QString(largura - linha.size(), kBranco);
        return;
    }
    qsizetype p = linha.size() - 2;
    while (linha.size() < largura) {
        while (p >= 0 && linha[p] != kBranco)
            --p;
        if (p < 0) {
            p = linha.size() - 2; // back to the right-hand gap
            continue;
        }
        linha.insert(p, kBranco);
        while (p >= 0 && linha[p] == kBranco)
            --p;
    }
}
} // namespace

void Justifica_Texto(const QString& texto, int largura, QString& resultado)
{
    resultado.clear();
    if (largura <= 0) {
        resultado = texto;
        return;
    }
    QString resto = texto;
    while (resto.size() > largura) {
        const qsizetype corte = resto.lastIndexOf(kBranco, largura - 1);
        QString linha;
        if (corte < 0) {
            // A word as long as the line or longer: it is cut at the width.
            linha = resto.left(largura);
            resto.remove(0, largura);
        } else {
            linha = resto.left(corte + 1);
            resto.remove(0, corte + 1);
            alargar(linha, largura);
        }
        resultado += linha;
    }
    resultado += resto;
}

} // namespace pellurix
