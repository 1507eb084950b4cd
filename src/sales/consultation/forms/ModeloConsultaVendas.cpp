/*
 * Holds the rows read by a search and shows them through a second list, m_ordem, which maps each
 * shown position to a place in m_linhas. Sorting rewrites only m_ordem; linha(), the searches and
 * data() all go through it, so a row number means a shown position. Marks are not stored here: the
 * function given to definirMarcacao is asked at each drawing. Filling and sorting reset the model,
 * so a caller that wants to keep its row must remember the key and look it up again.
 */
#include "sales/consultation/forms/ModeloConsultaVendas.h"

#include "sales/consultation/RegrasConsultaVendas.h"
#include "shared/numeros/FormatoNumero.h"

#include <QColor>
#include <QFont>
#include <algorithm>
#include <numeric>
#include <tuple>

namespace pellurix {

namespace {

// Titles go by column position, in step with campos() and with the cases in data(). The seventh is
// empty because headerData() puts m_tituloMesa there.
const QStringList kTitulos = { QStringLiteral("Sel."), QStringLiteral("Nr Doc."), QStringLiteral("Emissão"),
    QStringLiteral("NF"), QStringLiteral("Quitação"), QStringLiteral("Nome Cliente"), QString(),
    QStringLiteral("Vend."), QStringLiteral("Vr Tot. Liq."), QStringLiteral("Status NF") };

QString dataCurta(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
}

} // namespace

const QStringList& ModeloConsultaVendas::campos()
{
    static const QStringList c = { QStringLiteral("SELECAO"), QStringLiteral("NR_PED_ORC_OS"),
        QStringLiteral("DATA_EMISSAO"), QStringLiteral("VINCULO_DOC"), QStringLiteral("DATA_QUITACAO"),
        QStringLiteral("CLIENTEORCA"), QStringLiteral("MESA"), QStringLiteral("CODIGO_VENDEDOR"),
        QStringLiteral("VR_TOTAL_LIQUIDO"), QStringLiteral("STATUS_NF_TEXTO") };
    return c;
}

ModeloConsultaVendas::ModeloConsultaVendas(QObject* pai)
    : QAbstractTableModel(pai)
{
}

void ModeloConsultaVendas::definirLinhas(std::vector<LinhaConsultaVenda> linhas)
{
    beginResetModel();
    m_linhas = std::move(linhas);
    // The money mask is read once per filling and kept, so that data() does not ask for it at each
    // cell drawn.
    m_mascara = Mascara_Moeda();
    reordenar();
    endResetModel();
}

void ModeloConsultaVendas::ordenarPorCliente(bool porCliente)
{
    if (porCliente == m_porCliente)
        return;
    beginResetModel();
    m_porCliente = porCliente;
    reordenar();
    endResetModel();
}

// Rebuilds m_ordem from scratch: the positions 0, 1, 2 and so on, then sorted by what they point
// to. Called only between beginResetModel and endResetModel, since every shown row may change
// place.
void ModeloConsultaVendas::reordenar()
{
    m_ordem.resize(m_linhas.size());
    std::iota(m_ordem.begin(), m_ordem.end(), 0);
    const auto data = [this](int a, int b) {
        const LinhaConsultaVenda& x = m_linhas[size_t(a)];
        const LinhaConsultaVenda& y = m_linhas[size_t(b)];
        return std::tie(x.emissao, x.hora) < std::tie(y.emissao, y.hora);
    };
    if (m_porCliente)
        std::stable_sort(m_ordem.begin(), m_ordem.end(), [this, &data](int a, int b) {
            const int c = QString::compare(m_linhas[size_t(a)].clienteOrca, m_linhas[size_t(b)].clienteOrca);
            // Equal client names fall back to date and hour. The sort is stable, so rows equal in
            // all of these keep the order in which they were read.
            return c != 0 ? c < 0 : data(a, b);
        });
    else
        std::stable_sort(m_ordem.begin(), m_ordem.end(), data);
}

void ModeloConsultaVendas::linhaMudou(int linha)
{
    emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
}

int ModeloConsultaVendas::localizarNumero(const QString& inicio) const
{
    for (int i = 0; i < quantidade(); ++i)
        if (linha(i).numero.startsWith(inicio))
            return i;
    return -1;
}

int ModeloConsultaVendas::localizarSequencia(const QString& inicio) const
{
    // Takes what follows the first hyphen: PED01-000123 gives 000123, which the text 0001 matches.
    // A number without a hyphen gives an empty text and matches no digits.
    for (int i = 0; i < quantidade(); ++i)
        if (linha(i).numero.section(QLatin1Char('-'), 1).startsWith(inicio))
            return i;
    return -1;
}

int ModeloConsultaVendas::localizarCliente(const QString& inicio) const
{
    for (int i = 0; i < quantidade(); ++i)
        if (linha(i).clienteOrca.startsWith(inicio, Qt::CaseInsensitive))
            return i;
    return -1;
}

Decimal ModeloConsultaVendas::totalNaoCancelado() const
{
    Decimal total;
    for (const LinhaConsultaVenda& l : m_linhas)
        if (!l.estaCancelado())
            total += l.vrTotalLiquido;
    return total;
}

QVariant ModeloConsultaVendas::campo(int indice, const QString& nome) const
{
    // A row out of range, such as the -1 of an empty grid, gives an empty text rather than
    // reaching linha(), which does not check its index.
    if (indice < 0 || indice >= quantidade())
        return QString();
    return Campo_Consulta_Venda(linha(indice), nome);
}

int ModeloConsultaVendas::rowCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : quantidade();
}

int ModeloConsultaVendas::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : int(campos().size());
}

QVariant ModeloConsultaVendas::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid())
        return {};
    const LinhaConsultaVenda& l = linha(indice.row());
    const bool marcada = m_marcada && m_marcada(l.chave);
    const QString& nome = campos()[indice.column()];
    if (papel == Qt::ForegroundRole) {
        const quint32 cor = Cor_Linha(l, marcada, nome, m_filial);
        // The colour comes as one number with red in the high byte: 0xFF8000 splits into 255, 128
        // and 0.
        return QColor(int((cor >> 16) & 0xFF), int((cor >> 8) & 0xFF), int(cor & 0xFF));
    }
    if (papel == Qt::TextAlignmentRole && nome == QLatin1String("VR_TOTAL_LIQUIDO"))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (papel != Qt::DisplayRole)
        return {};
    switch (indice.column()) {
    case 0:
        return marcada ? QStringLiteral("X") : QStringLiteral(".");
    case 1:
        return l.numero;
    case 2:
        return dataCurta(l.emissao);
    case 3:
        return l.vinculoDoc();
    case 4:
        return dataCurta(l.quitacao);
    case 5:
        return l.clienteOrca;
    case 6:
        return QString(); // the restaurant table of the order
    case 7:
        return l.codigoVendedor;
    case 8:
        return formatarComMascara(l.vrTotalLiquido, m_mascara);
    case 9:
        return l.statusNFTexto();
    default:
        return {};
    }
}

QVariant ModeloConsultaVendas::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    return secao == 6 ? m_tituloMesa : kTitulos.value(secao);
}

} // namespace pellurix
