#pragma once

#include "shared/forms/FormularioBase.h"
#include "stock/ItensTransferencia.h"

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

// "Transferência de Produtos": enters, alters, cancels, loads and prints the stock transfers between two
// branches. The window binds the fields and the item list; the checks, the save and the stock moves are the
// core's (stock/Transferencia.h, stock/ItensTransferencia.h).
namespace pellurix {

class TF_TransferenciaDeProdutos : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_TransferenciaDeProdutos(QWidget* pai = nullptr);

    // Header operations.
    void BtnNovoClick();
    void BtnEditarClick();
    void BtnGravarClick();
    void BtnCancelarClick();
    void BtnExcluirClick();
    void BtnConsultarClick();
    void Office97Button1Click();
    void btnGiroClick();
    // Item operations.
    void BtnGravaItemClick();
    void BtnAlteraItemClick();
    void BtnCancelaEdicaoItemClick();
    void sExcluiItemClick();
    void btnInserirClick();
    void BtnConsultarProdClick();
    void BtnCodBarrasClick();
    void cbImportarClick();
    void btnImportarClick();

    // Fills the screen with a stored transfer (the loaded state).
    void Carrega_Transferencia_Tela(qint64 chave);
    // Shows the receipt of a transfer.
    void Imprime_Transferencia(qint64 chave);

    const QList<estoque::ItemTransferencia>& itens() const { return m_itens; }
    QString operacao() const;
    QString operacaoItem() const;

    // The consultation that chooses a stored transfer (Consultar, Imprimir); nothing when cancelled. The
    // window opens TF_Cons_TransferenciaDeProdutos; tests choose directly.
    std::function<std::optional<qint64>()> escolherTransferencia;

    QLineEdit* C_Ordem = nullptr;
    QLineEdit* C_Numero = nullptr;
    QLineEdit* C_Data = nullptr;
    QLineEdit* C_Origem = nullptr;
    QLineEdit* C_NomeOrigem = nullptr;
    QLineEdit* C_Destino = nullptr;
    QLineEdit* C_NomeDestino = nullptr;
    QLineEdit* C_SolicitadoPor = nullptr;
    QLineEdit* C_SolicitadoPor_NOME = nullptr;
    QLineEdit* C_ExecutadoPor = nullptr;
    QLineEdit* C_ExecutadoPor_NOME = nullptr;
    QLineEdit* C_OBS = nullptr;
    QLabel* LStatus = nullptr;
    QLabel* LExecutadoPor = nullptr;
    QWidget* pnPedido = nullptr;
    QLabel* lbPedido = nullptr;
    QLabel* Operacao = nullptr;
    QLabel* OperacaoItem = nullptr;
    QLineEdit* C_CodigoProd = nullptr;
    QLabel* Lproduto = nullptr;
    QLineEdit* C_Qtde = nullptr;
    QTableWidget* C_Itens = nullptr;
    QLabel* LTotalVolumes = nullptr;
    QCheckBox* cbImportar = nullptr;
    QLineEdit* C_DataIni = nullptr;
    QLineEdit* C_DataFim = nullptr;
    QComboBox* rgTipo = nullptr;
    QPushButton* btnImportar = nullptr;
    QPushButton* BtnNovo = nullptr;
    QPushButton* BtnEditar = nullptr;
    QPushButton* BtnGravar = nullptr;
    QPushButton* BtnCancelar = nullptr;
    QPushButton* BtnExcluir = nullptr;
    QPushButton* BtnConsultar = nullptr;
    QPushButton* BtnImprimir = nullptr;
    QPushButton* btnGiro = nullptr;
    QPushButton* BtnFechar = nullptr;
    QPushButton* BtnCodBarras = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    enum class Estado { Vazio, Novo, Alterando, Carregado, Gravado, Cancelado };
    void aplicaEstado(Estado estado);
    void habilitaEdicao(bool habilitar);
    void limpaCampos();
    void mostraItens();
    void mostraFilial(QLineEdit* codigo, QLineEdit* nome);
    void filialAoSair(QLineEdit* codigo, QLineEdit* nome);
    void consultaFilial(QLineEdit* codigo, QLineEdit* nome);
    void consultaSolicitante();
    void mostraFalha(const estoque::FalhaTransferencia& falha);
    // True, with the operator told, when the transfer on screen is cancelled: its items stay as they are.
    bool avisaSeCancelada() const;
    estoque::ContextoItens contextoItens() const;
    estoque::CabecalhoTransferencia cabecalhoDaTela() const;
    bool gravaItem(const QString& codigo, const QString& qtde, const Decimal& vendido);
    void mostraStatus(const estoque::CabecalhoTransferencia& cab);
    void setOperacaoItem(estoque::ModoItem modo);

    QList<estoque::ItemTransferencia> m_itens;
    QList<QPushButton*> m_botoesItem;
    bool m_vendidoVisivel = false;
};

} // namespace pellurix
