#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pellurix::dfe::nfe {
class TNFe;
}

// The product table of the A4 DANFE: its columns (left edge and width in design pixels, captions by the
// width they get) and the texts of an item's row, column by column.
namespace pellurix::dfe::printing {

class TDfxNFeDANFeRL;

enum class CampoItem {
    Codigo,
    GTIN,
    Descricao,
    NCM,
    CST,
    CFOP,
    Unidade,
    Quantidade,
    Unitario,
    Total,
    Desconto,
    BaseICMS,
    ValorICMS,
    BaseST,
    ValorST,
    ValorIPI,
    AliquotaICMS,
    AliquotaIPI
};

struct ColunaDANFe {
    CampoItem campo = CampoItem::Codigo;
    qreal x = 0, w = 0; // the cell, divider at x
    QString cabecalho, cabecalho2; // one or two caption lines
    Qt::Alignment alinhamento = Qt::AlignLeft;
    std::optional<QFont> fonteCabecalho;
};

struct ColunasDANFe {
    QList<ColunaDANFe> lista;
    const ColunaDANFe* coluna(CampoItem campo) const;
};

ColunasDANFe Colunas_DANFe(const TDfxNFeDANFeRL& danfe, const nfe::TNFe& nfe, bool paisagem);
// The texts of item i in the order of Colunas_DANFe's columns.
QStringList Valores_Item_DANFe(
    const TDfxNFeDANFeRL& danfe, const nfe::TNFe& nfe, int item, bool paisagem, const ColunasDANFe& colunas);

} // namespace pellurix::dfe::printing
