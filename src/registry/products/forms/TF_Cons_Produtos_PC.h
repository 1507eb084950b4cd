#pragma once

#include "registry/products/ConsultaProdutosSql.h"
#include "shared/forms/FormularioBase.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSqlQueryModel;
class QStyledItemDelegate;
class QTableView;
class QTimer;

// The product look-up every screen picks a product through: the logged branch's products searched as
// the user types (250 ms after the last key) by one of seven options, the price list of the product
// (F4) and, in the order mode (Tag 99), the refusal of a product without tax data for the branch.
// The caller reads the chosen row (and the price row when the price list is shown) after OK.
namespace pellurix {

class TF_Cons_Produtos_PC : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_Cons_Produtos_PC(QWidget* pai = nullptr);
    ~TF_Cons_Produtos_PC() override;

    int Tag = 0; // 99: order mode
    bool bSomenteConsulta = false;

    // Field of the current product row ("CODIGO", "NOME", "PRECO_VENDA" ...), or of the price row
    // ("GRUPO_DE_PRECO", "PRECO_VENDA" of TabPreco) when the price list is shown.
    QVariant campoProduto(const QString& nome) const;
    QVariant campoPreco(const QString& nome) const;
    bool precosVisiveis() const;

    void Filtra_Produtos(bool qualquerTamanho);
    void AtualizaPreco();
    void BtnOkClick();
    void BtnCancelarClick();
    void definirOpcao(OpcaoConsultaProduto opcao);
    // One tick of the warning blink: ten quick blinks of the initials warning, a pause, then it stands.
    void tLabelTimer();
    QTimer* tLabel = nullptr;

    QLineEdit* Edit_Consultar_Grid = nullptr;
    QPushButton* btnNovo = nullptr; // express registration of a product
    QTableView* DBGridConsultar = nullptr;
    QTableView* DBGridPreco = nullptr;
    QGroupBox* GB_Precos = nullptr;
    QCheckBox* cbIniciais = nullptr;
    QCheckBox* CB_ProdDesativado = nullptr;
    QComboBox* CB_Estoque = nullptr;
    QLabel* Label_Nada_Encontrado = nullptr;
    QLabel* Label1Consultar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    OpcaoConsultaProduto opcao() const;
    void ajustarColunas();
    void abrirLista(const ConsultaSql& consulta);
    void textoDeAjuda();
    void pararPisca();

    QList<QRadioButton*> m_opcoes;
    QSqlQueryModel* m_produtos = nullptr;
    QSqlQueryModel* m_precos = nullptr;
    QTimer* tConsulta = nullptr;
    QStyledItemDelegate* m_formatoPreco = nullptr;
    QStyledItemDelegate* m_formatoEstoque = nullptr;
    bool m_restaurandoIniciais = false;
    bool m_piscando = false; // the blink's first tick has run
    bool m_piscaConcluido = false; // the ten blinks are over: the warning stands
};

void registrarConsultaProdutos();

} // namespace pellurix
