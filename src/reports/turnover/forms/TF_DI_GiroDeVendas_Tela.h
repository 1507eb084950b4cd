#pragma once

#include "reports/frame/forms/TelaRelatorio.h"
#include "reports/turnover/FiltroGiro.h"
#include "reports/turnover/TabelaGiro.h"

#include <QList>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

// "Giro de Vendas": one screen for every kind of the sales-turnover report. It prepares itself for the kind
// the main menu chose, checks the choices, builds the filter record and hands it to the data; the output goes
// to the preview, the printer or a PDF or spreadsheet in "Matriz\" for the report e-mail screen.
namespace pellurix::relatorios {

class GrupoOpcoes;

// A range row A) to J): the two codes with their names and look-up buttons.
struct FaixaGiro {
    QLabel* rotuloInicial = nullptr;
    QLineEdit* inicial = nullptr;
    QLineEdit* nomeInicial = nullptr;
    QPushButton* botaoInicial = nullptr;
    QLabel* rotuloFinal = nullptr;
    QLineEdit* final = nullptr;
    QLineEdit* nomeFinal = nullptr;
    QPushButton* botaoFinal = nullptr;
    DefinicaoSeletor definicao;
    QString nomeVazio; // the name of an empty code: "Todos", or empty
    bool aceitaLista = false; // the initial box takes "1,2"
    bool codigoInteiro = true;

    void habilita(bool codigos, bool rotulos);
};

class TF_DI_GiroDeVendas_Tela : public TelaRelatorio {
    Q_OBJECT
public:
    // The kind as the main menu stores it; blank gives "PRODUTO".
    explicit TF_DI_GiroDeVendas_Tela(const QString& tipoRelatorio, const QString& titulo = {}, QWidget* pai = nullptr);

    // The record of the controls, with the action and the export device.
    FiltroGiroDeVendas filtro(const QString& acao) const;
    const QString& TipoRelatorio() const { return m_tipoTexto; }
    const QString& ModeloPadrao() const { return m_modeloPadrao; }
    // The export buttons: the spreadsheet ("ExcelFile") or the PDF ("PDFFile").
    void ExportarGiro(const QString& dispositivo);

    enum Faixa { Produto, Cliente, Vendedor, GrupoCli, Grupo, SubGrupo, Fornecedor, Filial, Entregador, PlanoPgto };
    QList<FaixaGiro> faixas;

    QLabel* LB_AtalhoPesquisa = nullptr;
    QGroupBox* gbTipoDoc = nullptr;
    QCheckBox* cbVendas = nullptr;
    QCheckBox* cbNFSe = nullptr;
    QCheckBox* cbOrcamentos = nullptr;
    QCheckBox* cbNFe = nullptr;
    QCheckBox* cbNFCe = nullptr;
    QGroupBox* gbStatus = nullptr;
    QCheckBox* cbQuitadas = nullptr;
    QCheckBox* cbFechadas = nullptr;
    QGroupBox* GB_Filtros = nullptr;
    QLabel* LB_TipoDeData = nullptr;
    QLineEdit* C_DataIni = nullptr;
    QLineEdit* C_DataFim = nullptr;
    QComboBox* CB_TipoDeData = nullptr;
    QComboBox* CB_Andamento = nullptr;
    QComboBox* C_Turno = nullptr;
    QComboBox* CB_Status = nullptr;
    QCheckBox* C_SeparadorLinhas = nullptr;
    GrupoOpcoes* RGVenBxCusto = nullptr;
    QGroupBox* GB_VisualizarColunas = nullptr;
    QCheckBox* cbTotalCusto = nullptr;
    QCheckBox* cbMargemLucro = nullptr;
    QCheckBox* cbLucro = nullptr;
    QCheckBox* cbEstoqueAtual = nullptr;
    GrupoOpcoes* RgOrder = nullptr;
    GrupoOpcoes* RgGroup = nullptr;
    GrupoOpcoes* rgTipoOrdem = nullptr;
    QCheckBox* CB_SubRelatProdNaoVend = nullptr;
    QLabel* LB_MostrarCusto = nullptr;
    QComboBox* C_MostrarCusto = nullptr;
    QLabel* Label15 = nullptr;
    QGroupBox* gbNFSe = nullptr;
    QComboBox* cbNFSeTipoData = nullptr;
    QLineEdit* edNFSeDtIni = nullptr;
    QLineEdit* edNFSeDtFim = nullptr;
    QComboBox* cbNFSeOrdenacao = nullptr;
    QLineEdit* edServ = nullptr;
    QGroupBox* gbNFSeStatus = nullptr;
    QCheckBox* cbValidadas = nullptr;
    QCheckBox* cbCanceladas = nullptr;
    QCheckBox* cbPendentes = nullptr;
    QPushButton* btnExpExcel = nullptr;

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override;
    QString arquivoExportacao(FormatoExportacao formato) const override;
    // The preferred printer is asked before the data is read, for every output.
    bool exigeImpressora(SaidaRelatorio) const override { return false; }
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    email::PedidoEmailRelatorio pedidoEmail(const QString& arquivo) const override;

private:
    void montaFaixas(QGridLayout* grade);
    void montaOpcoes();
    void preparaTipo();
    void saiDaFaixa(const FaixaGiro& faixa, QLineEdit* codigo, QLineEdit* nome);
    void enterNaFaixa(const FaixaGiro& faixa, QLineEdit* codigo, QLineEdit* nome);
    void escolheAgrupamento();
    void escolheModelo();
    // The screen's checks in their order; false after the message and the focus.
    bool confereEscolhas();

    QString m_tipoTexto;
    TipoGiro m_tipo;
    QString m_modeloPadrao;
    QString m_dispositivo; // set only while an export button runs
    bool m_sincronizando = false;
    // What the last output read, kept for the e-mail screen and while the layout is drawn.
    TabelaGiro m_naoVendidos;
    LinhasRelatorio m_linhasNaoVendidos;
    QString m_titulo;
    QString m_dataIniExportado;
    QString m_dataFimExportado;
};

// Opens the screen of the kind with the caption (a menu entry's kind and title), modally.
void Abre_Giro_De_Vendas(const QString& tipoRelatorio, const QString& titulo);
// The layouts, and the screen under its form name for the routines that open it by name (the stock transfer's
// "Giro de Vendas").
void registrarTelaGiroDeVendas();

} // namespace pellurix::relatorios
