#pragma once

#include "shared/impressao/ui/RelatorioBandas.h"

#include <QBuffer>
#include <QDataStream>
#include <QHash>
#include <QTemporaryFile>
#include <memory>

namespace pellurix {

// The body bands of a report as they are laid out, kept written out rather than as objects: a long report
// holds one page's drawing at a time instead of every page's. Bands stay in memory up to a limit and go to a
// temporary file past it; fonts and images are kept once each, in memory, and the bands name them by number.
// Every value is written as it is (text, areas, colours), so a band reads back exactly as it was given.
class FilaBandas {
public:
    // Past `limiteEmMemoria` bytes the bands go to a temporary file.
    explicit FilaBandas(qint64 limiteEmMemoria = 16 * 1024 * 1024);
    FilaBandas(const FilaBandas&) = delete;
    FilaBandas& operator=(const FilaBandas&) = delete;

    // The band's number, in the order given.
    qsizetype guardar(const Banda& banda);
    Banda ler(qsizetype numero);

private:
    void passarParaArquivo();
    int numeroDaFonte(const QFont& fonte);
    int numeroDaImagem(const QImage& imagem);

    const qint64 m_limiteEmMemoria;
    QBuffer m_memoria;
    std::unique_ptr<QTemporaryFile> m_arquivo;
    QDataStream m_fluxo;
    QList<qint64> m_inicios;
    QList<QFont> m_fontes;
    QList<QImage> m_imagens;
    QHash<qint64, int> m_imagemPorChave;
};

} // namespace pellurix
