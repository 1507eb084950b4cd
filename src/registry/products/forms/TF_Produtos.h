#pragma once

#include "registry/products/RegistroProduto.h"
#include "shared/forms/FormularioBase.h"

#include <QHash>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QModelIndex;
class QSqlQueryModel;
class QTableView;
class QTableWidget;
class QVBoxLayout;
class QToolButton;

// The product register: three tabs over the product record, the commands with their keys (F12 Gravar,
// F7 Cancelar, F4 Novo, F3 Excluir, F6 Alterar, F8 Consultar, Esc Fechar), clone and definitive delete.
// It binds the controls to RegistroProduto and hands it to the window-free checks and save.
namespace pellurix {

struct ClassificacaoProduto;

class TF_Produtos : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_Produtos(QWidget* pai = nullptr);

    const QString& sModoEdicao() const { return m_modo; }
    void carregar(const QString& codigo);
    RegistroProduto registro() const;
    void mostrar(const RegistroProduto& produto);

    void BtnGravarClick();
    void BtnCancelarClick();
    void BtnNovoClick();
    void BtnExcluirClick();
    void BtnEditarClick();
    void BtnConsultarClick();
    void btnExcluirDefinitivoClick();
    void BtnDuplicarProdClick();
    // Calc. Preço: the sale-price calculator over the product's costs; its price goes to the current
    // price row, its purchase total and unit cost to the form.
    void BtnCalcClick();
    // Leaving the cost: a cost other than the stored one offers to reprice every row that has a margin.
    void C_CustoExit();

    QTabWidget* Paginas = nullptr;
    QLineEdit* C_Cod = nullptr;
    QLabel* lbClon = nullptr;
    QTableWidget* GridPrecos = nullptr;
    QPushButton* BtnCalc = nullptr;
    // The product list under the tabs: quick search, deactivated filter, navigation.
    QLineEdit* C_ConsultarRapido = nullptr;
    QCheckBox* cbMostrarDesativados = nullptr;
    QTableView* Grid_Produtos = nullptr;
    void navegar(int passo); // -2 first, -1 previous, 1 next, 2 last

public slots:
    void reject() override;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    QLineEdit* campo(const char* nome, const QString& rotulo, QWidget* pagina, int largura = 120);
    QComboBox* lista(const char* nome, const QString& rotulo, QWidget* pagina, const QStringList& itens);
    QCheckBox* marca(const char* nome, const QString& rotulo, QWidget* pagina);
    QString texto(const char* nome) const;
    void definirTexto(const char* nome, const QString& valor);
    void editando(bool sim, const QString& modo);
    void limpar();
    void focar(const QString& campo, std::optional<int> aba);
    void criarLista(QVBoxLayout* raiz);
    void classificacao(const ClassificacaoProduto& c, QWidget* pagina);
    void abrirLista();
    bool navegacaoPermitida();
    void aoMoverNaLista(const QModelIndex& atual);

    QString m_modo;
    QHash<QString, QWidget*> m_controles;
    QHash<QString, QToolButton*> m_botoes;
    bool m_senhaTecnicaAceita = false;
    QList<ItemCusto> m_custosFinais;
    QSqlQueryModel* m_lista = nullptr; // confirmed in the calculator, written by the next save
};

} // namespace pellurix
