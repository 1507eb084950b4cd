/*
 * Presents the document's item and payment lists as two editable Qt tables. Neither model keeps a
 * copy: reads and edits go straight to the referenced document, which must outlive them. An edit
 * goes through setData, which parses the text, stores it and announces the whole row, or returns
 * false and leaves the line as it was. Adding or removing rows through the models keeps the views
 * in step; when the lists are changed elsewhere, recarregar has to be called afterwards.
 */
#include "services/forms/ModelosOS.h"

#include "shared/datas/Datas.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"

namespace pellurix {

namespace {
QString textoValor(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral(",##0.00"));
}

// A typed amount: "." is taken as the decimal separator as the comma is.
std::optional<Decimal> valorDigitado(const QVariant& valor)
{
    // Spaces are dropped before the separator is changed, so "1 250.5" is read as "1250,5". Text
    // that is not a number gives an empty result.
    return lerNumero(QString(valor.toString()).remove(QLatin1Char(' ')).replace(QLatin1Char('.'), QLatin1Char(',')));
}
} // namespace

ModeloItensOS::ModeloItensOS(DocumentoOS& documento, QObject* pai)
    : QAbstractTableModel(pai)
    , m_documento(documento)
{
}

int ModeloItensOS::rowCount(const QModelIndex& pai) const
{
    // A valid parent means a cell, and cells of a flat table have no children, so the answer there
    // is zero.
    return pai.isValid() ? 0 : int(m_documento.itens.size());
}

int ModeloItensOS::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : Colunas;
}

QVariant ModeloItensOS::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || (papel != Qt::DisplayRole && papel != Qt::EditRole))
        return {};
    const ItemOS& item = m_documento.itens.at(indice.row());
    switch (indice.column()) {
    case TipoItem:
        return item.tipoItem;
    case Codigo:
        return item.codigo;
    case Descricao:
        return item.descricao;
    case Qtde:
        // The editor gets the short form of the number, while the grid shows the masked one. A
        // line without a code shows blank instead of a zero quantity; the same split applies to
        // the unit value below.
        if (papel == Qt::EditRole)
            return textoCurto(item.qtde);
        return item.codigo.isEmpty() ? QString() : formatarComMascara(item.qtde, QStringLiteral("0.###"));
    case ValorUnitario:
        if (papel == Qt::EditRole)
            return textoCurto(item.valorUnitario);
        return item.codigo.isEmpty() ? QString() : textoValor(item.valorUnitario);
    case ValorTotal:
        // Worked out on each read and not stored in the model, so it follows a change of quantity
        // or unit value.
        return item.codigo.isEmpty() ? QString() : textoValor(item.valorTotal());
    default:
        return {};
    }
}

QVariant ModeloItensOS::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    static const QStringList titulos { QStringLiteral("P/S"), QStringLiteral("Código"),
        QStringLiteral("Descrição dos Serviços e Produtos"), QStringLiteral("Qtde"), QStringLiteral("Vr Unit"),
        QStringLiteral("Vr Total") };
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < titulos.size())
        return titulos.at(secao);
    // The remaining cases, such as the row numbers at the left, come from the Qt base class.
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

Qt::ItemFlags ModeloItensOS::flags(const QModelIndex& indice) const
{
    if (!indice.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const ItemOS& item = m_documento.itens.at(indice.row());
    // A part's description is its product's name; the total is worked out.
    if (indice.column() == ValorTotal || (indice.column() == Descricao && item.peca() && !item.descricao.isEmpty()))
        return base;
    // A part whose description is still empty stays open for typing, as does the description of a
    // line that is not a part.
    return base | Qt::ItemIsEditable;
}

bool ModeloItensOS::setData(const QModelIndex& indice, const QVariant& valor, int papel)
{
    if (!indice.isValid() || papel != Qt::EditRole)
        return false;
    ItemOS& item = m_documento.itens[indice.row()];
    switch (indice.column()) {
    case TipoItem:
        // Only the first letter is kept, in capitals: " servico" becomes "S", and empty text
        // leaves the type empty.
        item.tipoItem = valor.toString().trimmed().toUpper().left(1);
        break;
    case Codigo:
        item.codigo = valor.toString().trimmed();
        break;
    case Descricao:
        // The text is stored with its spaces; only the dash test trims, so " - " also becomes a
        // line of ninety dashes.
        item.descricao = valor.toString().toUpper();
        // "-" alone is a dash line.
        if (item.descricao.trimmed() == QLatin1String("-"))
            item.descricao = QString(90, QLatin1Char('-'));
        break;
    case Qtde:
    case ValorUnitario: {
        // Unreadable or negative numbers are refused and the old value stays; zero is accepted.
        const std::optional<Decimal> numero = valorDigitado(valor);
        if (!numero || *numero < Decimal())
            return false;
        (indice.column() == Qtde ? item.qtde : item.valorUnitario) = *numero;
        break;
    }
    default:
        return false;
    }
    // The whole row is announced because the total changes with the quantity or the unit value,
    // not just the edited cell.
    emit dataChanged(index(indice.row(), 0), index(indice.row(), Colunas - 1));
    return true;
}

void ModeloItensOS::recarregar()
{
    // The list has already changed when this runs, so there is no row range to announce. The reset
    // makes the views read everything again, and they lose their selection and current cell.
    beginResetModel();
    endResetModel();
}

int ModeloItensOS::acrescentarLinha()
{
    // The size before the append is the new row's index: with 3 lines in the list, the new one is
    // row 3.
    const int linha = int(m_documento.itens.size());
    beginInsertRows({}, linha, linha);
    m_documento.itens.append(ItemOS {});
    endInsertRows();
    return linha;
}

void ModeloItensOS::inserirLinha(int linha)
{
    // Qt requires the announcement before the list changes and the closing call after it. The row
    // may run from 0 to the list size, where the size itself means appending.
    beginInsertRows({}, linha, linha);
    m_documento.itens.insert(linha, ItemOS {});
    endInsertRows();
}

void ModeloItensOS::alterarLinha(int linha, const ItemOS& item)
{
    // The row must already exist. The number of rows stays the same, so a data change is enough.
    m_documento.itens[linha] = item;
    emit dataChanged(index(linha, 0), index(linha, Colunas - 1));
}

void ModeloItensOS::removerLinha(int linha)
{
    // Announced while the row still exists, so that views can let go of it before it leaves the
    // list.
    beginRemoveRows({}, linha, linha);
    m_documento.itens.removeAt(linha);
    endRemoveRows();
}

ModeloPlanosOS::ModeloPlanosOS(DocumentoOS& documento, QObject* pai)
    : QAbstractTableModel(pai)
    , m_documento(documento)
{
}

int ModeloPlanosOS::rowCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : int(m_documento.planos.size());
}

int ModeloPlanosOS::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : Colunas;
}

QVariant ModeloPlanosOS::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || (papel != Qt::DisplayRole && papel != Qt::EditRole))
        return {};
    const PlanoOS& plano = m_documento.planos.at(indice.row());
    switch (indice.column()) {
    case Codigo:
        // A code of zero means no plan is set and shows as blank.
        return plano.codigoPlano > 0 ? QString::number(plano.codigoPlano) : QString();
    case Nome:
        return plano.nomePlano;
    case Vencimento:
        return plano.vencimento.toString(QStringLiteral("dd/MM/yyyy"));
    case Valor:
        return papel == Qt::EditRole ? textoCurto(plano.valor) : textoValor(plano.valor);
    default:
        return {};
    }
}

QVariant ModeloPlanosOS::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    static const QStringList titulos { QStringLiteral("Cód"), QStringLiteral("Nome da Parcela do Plano"),
        QStringLiteral("Vencimento"), QStringLiteral("Valor") };
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < titulos.size())
        return titulos.at(secao);
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

Qt::ItemFlags ModeloPlanosOS::flags(const QModelIndex& indice) const
{
    if (!indice.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The plan name is display only, and setData refuses that column too.
    return indice.column() == Nome ? base : base | Qt::ItemIsEditable;
}

bool ModeloPlanosOS::setData(const QModelIndex& indice, const QVariant& valor, int papel)
{
    if (!indice.isValid() || papel != Qt::EditRole)
        return false;
    PlanoOS& plano = m_documento.planos[indice.row()];
    switch (indice.column()) {
    case Codigo:
        // Text that is not a whole number becomes 0, which data then shows as an empty cell.
        plano.codigoPlano = valor.toString().trimmed().toInt();
        break;
    case Vencimento: {
        // An unreadable date is refused, so the earlier due date remains.
        const std::optional<QDate> data = lerData(valor.toString());
        if (!data)
            return false;
        plano.vencimento = *data;
        break;
    }
    case Valor: {
        const std::optional<Decimal> numero = valorDigitado(valor);
        if (!numero)
            return false;
        plano.valor = *numero;
        break;
    }
    default:
        return false;
    }
    emit dataChanged(index(indice.row(), 0), index(indice.row(), Colunas - 1));
    return true;
}

void ModeloPlanosOS::recarregar()
{
    beginResetModel();
    endResetModel();
}

void ModeloPlanosOS::removerLinha(int linha)
{
    beginRemoveRows({}, linha, linha);
    m_documento.planos.removeAt(linha);
    endRemoveRows();
}

} // namespace pellurix
