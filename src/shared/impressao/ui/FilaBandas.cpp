/*
 * Keeps laid-out bands in serialised form, in memory up to a limit and then in a temporary file,
 * so that a long report does not hold them all as objects. guardar appends a band and returns its
 * number, and ler rebuilds it from that number. Fonts and images stay in lists in memory and the
 * stream holds only their positions. Both methods move the same device position, so storing must
 * be finished before reading starts.
 */
#include "shared/impressao/ui/FilaBandas.h"

#include <QDir>

namespace pellurix {

FilaBandas::FilaBandas(qint64 limiteEmMemoria)
    : m_limiteEmMemoria(limiteEmMemoria)
{
    m_memoria.open(QIODevice::ReadWrite);
    m_fluxo.setDevice(&m_memoria);
}

int FilaBandas::numeroDaFonte(const QFont& fonte)
{
    // Equal attributes and the same ones set: the painter resolves the unset ones from the device.
    for (qsizetype i = 0; i < m_fontes.size(); ++i)
        if (m_fontes[i] == fonte && m_fontes[i].resolveMask() == fonte.resolveMask())
            return int(i);
    m_fontes.append(fonte);
    return int(m_fontes.size() - 1);
}

int FilaBandas::numeroDaImagem(const QImage& imagem)
{
    if (imagem.isNull())
        return -1;
    // Copies of one QImage share their cache key, so a logo repeated on each band is kept once.
    const auto achada = m_imagemPorChave.constFind(imagem.cacheKey());
    if (achada != m_imagemPorChave.cend())
        return *achada;
    m_imagens.append(imagem);
    const int numero = int(m_imagens.size() - 1);
    m_imagemPorChave.insert(imagem.cacheKey(), numero);
    return numero;
}

void FilaBandas::passarParaArquivo()
{
    auto arquivo = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/pellurix-bandas-XXXXXX"));
    // Without a temporary file the bands stay in memory: the report still comes out.
    if (!arquivo->open() || arquivo->write(m_memoria.data()) != m_memoria.size())
        return;
    // The file's position is now right after the copied bytes, so the offsets in m_inicios stay
    // valid and the next band follows on.
    m_fluxo.setDevice(arquivo.get());
    m_memoria.close();
    // QBuffer ignores setData while open, so the close must come first.
    m_memoria.setData(QByteArray());
    m_arquivo = std::move(arquivo);
}

qsizetype FilaBandas::guardar(const Banda& banda)
{
    // Checked before writing, so memory may pass the limit by one band.
    if (!m_arquivo && m_memoria.size() > m_limiteEmMemoria)
        passarParaArquivo();
    m_inicios.append(m_fluxo.device()->pos());
    // ler must read these fields in the same order and with the same integer sizes.
    m_fluxo << banda.altura << qint32(banda.paginaMinima) << qint32(banda.elementos.size());
    for (const ElementoBanda& e : banda.elementos)
        m_fluxo << quint8(e.tipo) << e.area << e.texto << qint32(numeroDaFonte(e.fonte)) << qint32(e.alinhamento)
                << e.quebraLinhas << qint32(numeroDaImagem(e.imagem)) << e.espessura << e.cor << e.rotacao
                << e.modulos;
    return m_inicios.size() - 1;
}

Banda FilaBandas::ler(qsizetype numero)
{
    QIODevice* dispositivo = m_fluxo.device();
    // The pages read the bands in the order they were laid out: a seek only when a band is read out of turn.
    if (dispositivo->pos() != m_inicios[numero])
        dispositivo->seek(m_inicios[numero]);
    Banda banda;
    qint32 paginaMinima = 0;
    qint32 elementos = 0;
    m_fluxo >> banda.altura >> paginaMinima >> elementos;
    banda.paginaMinima = paginaMinima;
    banda.elementos.reserve(elementos);
    for (qint32 i = 0; i < elementos; ++i) {
        ElementoBanda e;
        quint8 tipo = 0;
        qint32 fonte = 0;
        qint32 alinhamento = 0;
        qint32 imagem = -1;
        m_fluxo >> tipo >> e.area >> e.texto >> fonte >> alinhamento >> e.quebraLinhas >> imagem >> e.espessura
            >> e.cor >> e.rotacao >> e.modulos;
        e.tipo = ElementoBanda::Tipo(tipo);
        e.fonte = m_fontes.value(fonte);
        e.alinhamento = Qt::Alignment(alinhamento);
        if (imagem >= 0)
            e.imagem = m_imagens.value(imagem);
        banda.elementos.append(std::move(e));
    }
    return banda;
}

} // namespace pellurix
