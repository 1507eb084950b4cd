#pragma once

#include "nfe/entry/NotaEntrada.h"

// The choice of the CST (CST regime) or CSOSN (Simples Nacional) for a CFOP: the codes its nature
// suggests, kept to what a recipient without state registration may receive, the code the product or the
// nature proposes marked, the most used code with the CFOP reported; and the CFOP's small routines (IPI
// fields, fiscal-coupon test).
namespace pellurix::nfe {

class ServicosEntradaNF;

// One row of the choice grid (cdsOperacao) with its computed columns.
struct CodigoOperacao {
    QString codigo; // CSOSN (3 digits) or CST (2 digits, without the origin)
    QString descricao;
    QString tipo = QStringLiteral("N"); // "V" for the proposed code
    QString sugerido; // "SIM" / "NÃO"
    QString compativel; // "Compatível com" / "Incompatível com"
    QString destinatario; // "Contribuinte", "Contrib. e Não Contrib.", "Não Contrib."
};
struct GradeOperacao {
    QString tipo; // "CST" or "CSOSN"
    QString cfop;
    QString titulo; // "Escolha o CSOSN para o CFOP 5,102"
    QList<CodigoOperacao> linhas;
    int atual = -1;
    QString legendaFiltro; // rgMostrar's caption
    QString estatistica; // Label187
    QString rotuloEdicao; // lbPnOperacao1
    QString rotuloListas; // lbPnOperacao2
    int indiceDe(const QString& codigo) const;
};

// "CSOSN" for the regime "1 - Simples Nacional" of the header, "CST" otherwise.
QString Tipo_Codigo_Operacao(const NotaEntrada& nota);
// The CFOP the choice is for: the wizard's on its first two steps, the item's elsewhere.
QString CFOP_Da_Escolha(const NotaEntrada& nota);
// Fills the grid for the kind; `somenteSugeridos` is rgMostrar on "Mostrar Sugeridos".
GradeOperacao Carrega_Grade_Operacao(const NotaEntrada& nota, const QString& tipo, bool somenteSugeridos);

// btConfirmaOpClick over the grid's current row; on the wizard's first two steps the CFOP is applied and the
// wizard moves on.
void Confirma_CST_CSOSN(NotaEntrada& nota, ServicosEntradaNF& servicos, const GradeOperacao& grade);
// btCancelarOPClick: the panel the choice came from shows again on the wizard's first steps.
void Cancela_CST_CSOSN(NotaEntrada& nota);

// An item with CFOP 5929/6929, or such a CFOP in the wizard: the NF covers a fiscal coupon.
bool NF_Referente_Cupom_Fiscal(const NotaEntrada& nota);

// The item's IPI fields for the CFOP: an industry that charges IPI on sales may use them (a sale CFOP
// fills an empty rate from the product); any other company has them cleared and locked on a sale CFOP.
struct CamposIPI {
    bool habilitado = true;
};
CamposIPI Habilita_IPI_Pelo_CFOP(NotaEntrada& nota, const QString& cfop);

} // namespace pellurix::nfe
