#pragma once

#include <QString>

// What the sales-turnover screen hands to its data: the report kind and the filter record, built afresh at
// every run. Codes travel as typed; an empty code leaves that side of a range open.
namespace pellurix {

enum class TipoGiro {
    Produto,
    Documento,
    Vendedor,
    Detalhada,
    Plano,
    Fornecedor,
    Grupo,
    GrupoCli,
    SubGrupo,
    Espelho,
    VenBxCusto,
    NFSe,
    CliRank,
    Desconhecido,
};

// "PRODUTO", "DOCUMENTO", ... as the main menu stores them; an unknown text gives Desconhecido.
TipoGiro tipoGiroDoTexto(const QString& texto);
QString textoDoTipoGiro(TipoGiro tipo);

struct FiltroGiroDeVendas {
    QString Acao = QStringLiteral("VISUALIZAR");
    QString ProdutoIni, ProdutoFim;
    QString ClienteIni, ClienteFim;
    QString VendedorIni, VendedorFim; // VendedorIni may hold a list "1,4"
    QString GrupoCliIni, GrupoCliFim;
    QString GrupoIni, GrupoFim;
    QString SubGrupoIni, SubGrupoFim;
    QString FornecedorIni, FornecedorFim;
    QString FilialIni, FilialFim; // FilialIni may hold a list "1,3"
    QString EntregadorIni, EntregadorFim;
    QString PlanoPgtoIni, PlanoPgtoFim;
    QString NomeRelatorio;
    QString DataIni, DataFim; // "dd/mm/yyyy" as typed
    bool StatusFechadas = true;
    bool StatusQuitadas = true;
    bool TipoDocVendas = true;
    bool TipoDocNFSe = false;
    bool TipoDocNFCe = false;
    bool TipoDocNFe = false;
    bool TipoDocOrcamentos = false;
    QString StatusVenda = QStringLiteral("Todas as vendas");
    int Andamento = 0; // 0 all, 1 delivered, 2 not delivered
    int TipoData = 0; // 0 emission, 1 settlement
    int TipoCusto = 0;
    int OrdemBxCusto = 0; // 0 name, 1 code
    int Agrupamento = 0; // 1 by product group
    int Ordem = 0;
    bool SubRelatProdNaoVend = false;
    bool SeparadorLinhas = true;
    bool ColTotalCusto = true;
    bool ColMargemLucro = true;
    bool ColLucro = true;
    bool GerarExcel = false;
    bool ColEstoqueAtual = true;
    QString NomeProdutoIni = todos(), NomeProdutoFim = todos();
    QString NomeClienteIni = todos(), NomeClienteFim = todos();
    QString NomeVendedorIni = todos(), NomeVendedorFim = todos();
    QString NomeGrupoCliIni = todos(), NomeGrupoCliFim = todos();
    QString NomeGrupoIni = todos(), NomeGrupoFim = todos();
    QString NomeSubGrupoIni = todos(), NomeSubGrupoFim = todos();
    QString NomeFornecedorIni = todos(), NomeFornecedorFim = todos();
    QString NomeFilialIni, NomeFilialFim;
    QString NomeEntregadorIni = todos(), NomeEntregadorFim = todos();
    QString NomePlanoPgtoIni = todos(), NomePlanoPgtoFim = todos();
    QString Turno;
    QString NFSeTipoData = QStringLiteral("0");
    QString NFSeDataIni, NFSeDataFim;
    QString NFSeOrdenacao = QStringLiteral("0");
    QString NFSeDescServico;
    bool NFSeValidadas = false;
    bool NFSeCanceladas = false;
    bool NFSePendentes = false;
    int TipoOrdem = 0; // client ranking: 0 ascending, 1 descending
    QString Dispositivo;

    static QString todos() { return QStringLiteral("Todos"); }
};

// The record as the screen opens for the kind: the logged branch in both branch boxes, the NFS-e type
// for the seller kind, the NFS-e statuses for the NFS-e kind, descending ranking.
FiltroGiroDeVendas filtroGiroInicial(TipoGiro tipo, int filial, const QString& nomeFilial);

} // namespace pellurix
