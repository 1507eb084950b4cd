#pragma once

#include "purchases/CadastroProdutosImportados.h"
#include "shared/forms/FormularioBase.h"

#include <QList>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QGridLayout;

// "C a d a s t r a r    P r o d u t o s": one row per item of the imported invoice that matches no product, to be
// completed and registered in one pass. The rows come from the import screen's items and the codes registered go
// back to it.
namespace pellurix::compras {

class TF_CadastrarProdutosAutomatico : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_CadastrarProdutosAutomatico(ItensNFeImportada& importacao, QWidget* pai = nullptr);

    // The controls of one row.
    struct Linha {
        QLineEdit* C_Seq = nullptr;
        QLineEdit* C_CodProduto = nullptr;
        QComboBox* C_CST = nullptr;
        QLineEdit* C_CodBarras = nullptr;
        QLineEdit* C_NomeProduto = nullptr;
        QLineEdit* C_UndXml = nullptr;
        QComboBox* C_Un = nullptr;
        QLineEdit* C_NCM = nullptr;
        QLineEdit* C_PrecoCusto = nullptr;
        QLineEdit* C_PrecoVenda = nullptr;
        QLineEdit* C_CFOPInter = nullptr;
        QLineEdit* C_CFOPExt = nullptr;
        QPushButton* btn_Clone = nullptr;
        QPushButton* btn_VerClone = nullptr;
        QString L_Referencia;
    };
    const QList<Linha>& linhas() const { return m_linhas; }
    bool semLinhas() const { return m_linhas.isEmpty(); }

    // The rows as typed, and written back (a generated code).
    QList<LinhaCadastroProduto> valores() const;

    QPushButton *btnLucro = nullptr, *btnPreencheCFOPInt = nullptr, *btnPreencheCFOPFora = nullptr,
                *btnCodAuto = nullptr, *btnCadTodos = nullptr, *btnCancelar = nullptr, *btnHabilitaBarras = nullptr,
                *btnHabilitaNCM = nullptr;
    QPlainTextEdit* C_Log = nullptr;

    // The buttons' work, public so that the import screen's flows and tests run them as a click would.
    void btnCadTodosClick();
    void btnLucroClick();
    void btnCodAutoClick();
    void preencheCFOP(bool interno);
    void Seleciona_Produto_Base(int linha);
    void Mostra_Produto_Base(int linha);

    // Up and Down: the focus goes to the same column of the previous or next row, round from the last row to the
    // first (scrolled to the top) and from the first to the last (to the bottom). A row whose field takes no focus
    // (registered already, its column not enabled) is passed over. False when `campo` is no row's field.
    bool Navega_Linhas(QWidget* campo, int passo);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void criaLinha(const LinhaCadastroProduto& valores);
    void alternaColuna(QLineEdit* Linha::*coluna);
    bool validaCodigo(QLineEdit* campo);
    void validaNCM(QLineEdit* campo);
    bool validaCFOP(QLineEdit* campo);
    bool validaPreco(QLineEdit* campo, bool custo);
    void unidadeEscolhida(int linha);
    void focaFalha(const ValidacaoCadastro& validacao);

    ItensNFeImportada& m_importacao;
    bool m_simples = false;
    QStringList m_csts;
    QStringList m_unidades;
    QList<Linha> m_linhas;
    QGridLayout* m_grade = nullptr;
    QScrollArea* m_rolagem = nullptr;
    bool m_aplicandoUnidade = false;
};

// Opens the screen over the import's items; when every item already has a product it tells so and does not open.
void Abre_Cadastro_Produtos_Automatico(ItensNFeImportada& importacao, QWidget* pai = nullptr);

} // namespace pellurix::compras
