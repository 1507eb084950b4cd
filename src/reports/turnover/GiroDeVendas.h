#pragma once

#include "reports/turnover/ClausulasGiro.h"
#include "reports/turnover/FiltroGiro.h"
#include "reports/turnover/TabelaGiro.h"

#include <QChar>
#include <QDate>
#include <QHash>

// The data of a sales-turnover report ("Giro de Vendas"): the rows of the kind chosen, under the filter
// record, with the freight sums, the filter lines and the generic product's movement the layouts print.
// Loading reads only; it leaves one audit line "C" per report issued.
namespace pellurix {

// Per seller and plan in the order of their codes, over the sales under the condition (on VB, and on the tables
// `juncoes` joins beyond VEN_BASIC VB and VEN_PLANO VP, e.g. CL and GC): what the plan's lines took
// (VR_LIQ_PECAS + VR_LIQ_SERV, counted as PagamentosGiro.h says) and the commission the seller earned on them.
struct SomaVendedorPlano {
    int vendedor = 0;
    int plano = 0;
    Decimal valor;
    Decimal comissao;
};
QList<SomaVendedorPlano> somasPorVendedorEPlano(const Condicao& condicao, const QString& juncoes = {});

class DadosGiroDeVendas {
public:
    DadosGiroDeVendas(FiltroGiroDeVendas filtro, TipoGiro tipo);

    // Checks the period and runs the kind's loader; false (after its message) when there is no report.
    bool AtualizaGiroVenda();

    const FiltroGiroDeVendas& filtro() const { return m_filtro; }
    TipoGiro tipo() const { return m_tipo; }
    // The kind's rows; for the product kind also the products not sold, for the seller kind its freight.
    const TabelaGiro& tabela() const { return m_tabela; }
    const TabelaGiro& naoVendidos() const { return m_naoVendidos; }
    const Decimal& freteVendedores() const { return m_freteVendedores; }
    // The ranking's index after its run ("VALOR_DESC", "NOME_ASC", ...).
    const QString& indiceRanking() const { return m_indiceRanking; }

    // Loaders, one per kind, over the period [primeiro, ultimo]; true when the report can go on.
    bool Filtra_Giro_Produto(const QDate& primeiro, const QDate& ultimo);
    bool Filtra_Giro_Grupo(const QDate& primeiro, const QDate& ultimo);
    bool Filtra_Giro_SubGrupo(const QDate& primeiro, const QDate& ultimo);
    bool Filtra_Giro_Fornecedor(const QDate& primeiro, const QDate& ultimo);
    bool Filtra_Giro_GrupoCli(const QDate& primeiro, const QDate& ultimo);
    bool Filtra_Giro_BxCusto(const QDate& primeiro, const QDate& ultimo);
    bool Filtra_Giro_Documento(const QDate& primeiro, const QDate& ultimo);
    bool Filtra_Giro_Espelho(const QDate& primeiro, const QDate& ultimo);
    bool Filtra_Giro_Detalhada(const QDate& primeiro, const QDate& ultimo);
    bool Filtra_Giro_CliRank(const QDate& primeiro, const QDate& ultimo);
    bool Filtra_Giro_Plano(const QDate& primeiro, const QDate& ultimo);
    bool Filtra_Giro_Vendedor(const QDate& primeiro, const QDate& ultimo);
    bool Filtra_Giro_NFSe(const QDate& primeiro, const QDate& ultimo);

    // Document kind: drops the documents paid through a plan outside the plan range (both bounds given);
    // then the seller's commission of every document, as rate and value.
    void Filtra_Documentos_Por_Plano();
    bool Calcula_Comissao_Documentos();

    // The numbers of the documents linked to a row's sale ("P1-77  NFC1-123"), worked out when shown, as a
    // calculated field is: from CHAVE_VENDA_COMP in the document kind, NUMERO in the detailed kind.
    QString numeroRelacionado(int linha) const;

    // Freight of the documents under the filter, and of one seller's documents.
    Decimal SomaFrete() const;
    Decimal SomaFreteVendedor(const QString& codigo) const;
    // The seller footer: the freight of the seller with that code, "#0.00".
    QString freteDoRodapeVendedor(const QString& codigo) const;

    // The filter line of a letter A to N, cut to the width; empty for another letter.
    QString Texto_Filtro(QChar letra, int largura) const;
    // "Movimentação produto: ..." of the generic product (service 2) under the filter.
    QString Texto_Produto_Generico() const;

private:
    struct TextosCarga {
        const char* vazio;
        const char* titulo;
        const char* auditoria;
        const char* tituloFalhaAuditoria;
        bool abreSemAuditoria;
    };
    // The end every loader shares: the empty-result box, or the audit line in a unit of its own.
    bool concluir(bool vazio, const TextosCarga& textos) const;
    TabelaGiro consultar(const ComandoGiro& comando) const;
    std::pair<QDate, QDate> periodoDoFiltro() const;
    // The conditions on the document (VEN_BASIC VB) every kind read by plan line shares: types, progress, seller,
    // client, branch, period, shift and status.
    Condicao condicoesDosDocumentos() const;
    // Ranges on the product's own codes (P.CODIGO, group, sub-group, supplier) under an alias.
    Condicao faixasDoProduto(const QString& alias) const;

    FiltroGiroDeVendas m_filtro;
    TipoGiro m_tipo;
    ClausulasGiro m_c;
    TabelaGiro m_tabela;
    TabelaGiro m_naoVendidos;
    Decimal m_freteVendedores;
    QString m_indiceRanking;
};

} // namespace pellurix
