#pragma once

#include "shared/estoque/CalculoPreco.h"
#include "shared/forms/FormularioBase.h"

#include <QAbstractTableModel>

class QLabel;
class QLineEdit;
class QPushButton;

// The sale-price calculator: the list of what one unit of the product is made of, the totals of its
// charges and the price by a margin and a factor. It writes nothing; the figures go back to the opener.
namespace pellurix {

class TGrade3D;
class TRealEdit;

// The cost list as the grid edits it: each change recomputes the row's unit and total cost.
class ModeloCustoFinal : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna {
        Tipo,
        Codigo,
        Nome,
        Qtde,
        PcoCompra,
        PercFrete,
        PercIcms,
        PercIcmsSubst,
        PercIpi,
        PercOutrasDesp,
        CustoUnitario,
        CustoTotal,
        Colunas
    };

    explicit ModeloCustoFinal(QObject* pai = nullptr);

    const QList<LinhaCustoFinal>& linhas() const { return m_linhas; }
    void definirLinhas(QList<LinhaCustoFinal> linhas);
    void acrescentar(const LinhaCustoFinal& linha);
    void remover(int linha);
    void definirCodigo(int linha, const QString& codigo, const QString& nome);

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int papel = Qt::EditRole) override;

signals:
    // A row was changed by typing in the grid (the calculator checks it and totals again).
    void linhaGravada(int linha, int coluna);

private:
    QList<LinhaCustoFinal> m_linhas;
};

struct PedidoCalculoPreco {
    QString codigoProduto; // blank: the product of the price row
    QString chavePcoProd; // the product's price row of group 1
    QString nomeProduto; // shown above the list
    Decimal fator = Decimal(1); // "Cotação dolar"
};

class TF_CalcPVe : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_CalcPVe(PedidoCalculoPreco pedido, QWidget* pai = nullptr);

    // The figures of the last recalculation (on OK and on Cancel alike).
    const Dados_Calculo_Preco& dados() const { return m_dados; }
    ModeloCustoFinal& modelo() { return m_modelo; }

    void Calcula_Preco_Final();
    void BtnNovoItemClick();
    void BtnExcluirItemClick();
    void BtnOKClick();
    // Enter or Tab in the cost grid: the next column the row needs (the type and code checked first).
    void Enter_Na_Grade();

    TGrade3D* DBGrid_CustoFinal = nullptr;
    QLineEdit* C_NomeProduto = nullptr;
    QLabel* LB_Ajuda = nullptr;
    TRealEdit* C_PcoCompra = nullptr;
    TRealEdit* C_Frete = nullptr;
    TRealEdit* C_Icms = nullptr;
    TRealEdit* C_ICMSSub = nullptr;
    TRealEdit* C_IPI = nullptr;
    TRealEdit* C_OutrasDesp = nullptr;
    TRealEdit* C_TotalCusto = nullptr;
    TRealEdit* C_Alucrar1 = nullptr;
    TRealEdit* C_Resultado1 = nullptr;
    TRealEdit* C_Fator = nullptr;
    TRealEdit* C_PcoFinal1 = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void teclasPadrao(int& tecla, Qt::KeyboardModifiers shift) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void aoGravarLinha(int linha, int coluna);
    bool Valida_Codigo_Custo(int linha);
    void Totaliza_Custos();
    void Mostra_Ajuda_Coluna();
    void irPara(int linha, int coluna);

    PedidoCalculoPreco m_pedido;
    ModeloCustoFinal m_modelo;
    TotaisCusto m_totais;
    Dados_Calculo_Preco m_dados;
};

// Opens the calculator for the product and its price row; true on OK. `dados` gets the figures of its
// last recalculation whatever the answer, `linhas` (when given) the cost list confirmed on OK; on OK its
// purchase total prices the next product without composition.
bool Calcula_Preco_Venda(
    const PedidoCalculoPreco& pedido, Dados_Calculo_Preco& dados, QList<LinhaCustoFinal>* linhas = nullptr);

} // namespace pellurix
