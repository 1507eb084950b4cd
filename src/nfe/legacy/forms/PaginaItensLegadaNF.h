#pragma once

#include "nfe/entry/NotaEntrada.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace pellurix::nfe {
class ServicosEntradaNF;
}

// The "Itens" tab of the previous NF-e screen: the header group (issuing branch, operation, recipient's UF,
// each locked behind "<--Habilitar"), the editing row bound to the NF record's item editor, the item grid and
// its totals panel. Every rule runs in the shared item and tax cores.
namespace pellurix {

class PaginaItensLegadaNF : public QWidget {
    Q_OBJECT
public:
    PaginaItensLegadaNF(nfe::NotaEntrada& nota, nfe::ServicosEntradaNF& servicos, QWidget* pai);

    // The record into the grid, the panel and the header group.
    void atualizar();
    // PreparaParaNovoItem: the editing row cleared, browsing again.
    void prepararNovoItem();
    QTableWidget* grade() const { return m_grade; }

signals:
    // Something the screen shows besides this page changed (rows, number, buttons).
    void alterado();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* criarCabecalho();
    QWidget* criarEdicao();
    QLineEdit* campo(QWidget* pai, const char* nome, int largura = 70);
    // The editing row's fields into the record's editor and back.
    void paraEditor();
    void doEditor();
    void sairCodigo();
    void sairCFOP();
    void cfopAlterado();
    // A rate field left: a barcode typed into it is refused, an empty one reads 0.
    void sairTributo(QLineEdit* campo, int tipo);
    void mostrarTotalItem();
    // Img_ConsultaCST_PisCofinsClick: the PIS/COFINS CST table, then the rates open.
    void escolherCstPisCofins();
    void habilitarPorCRT();
    void alterarItem();
    void excluirItem();
    void gravarItem();
    void basesPisCofins();
    void baseICMS();
    void alternarAliquotaICMS();
    // The grid's current row's value after discount (what the base dialogs propose).
    Decimal valorLinhaAtual() const;

    nfe::NotaEntrada& m_nota;
    nfe::ServicosEntradaNF& m_servicos;
    QComboBox* m_filial = nullptr;
    QComboBox* m_operacao = nullptr;
    QComboBox* m_uf = nullptr;
    QLineEdit* m_codigo = nullptr;
    QLineEdit* m_quantidade = nullptr;
    QLineEdit* m_valorUnitario = nullptr;
    QLineEdit* m_cfop = nullptr;
    QComboBox* m_csosn = nullptr;
    QLineEdit* m_cst = nullptr;
    QComboBox* m_origem = nullptr;
    QLineEdit* m_cstPisCofins = nullptr;
    QLineEdit* m_pis = nullptr;
    QLineEdit* m_cofins = nullptr;
    QComboBox* m_cstIPI = nullptr;
    QLineEdit* m_ipi = nullptr;
    QLineEdit* m_reducao = nullptr;
    QLineEdit* m_icms = nullptr;
    QLineEdit* m_fcp = nullptr;
    QLineEdit* m_codigoBarra = nullptr;
    QLineEdit* m_ncm = nullptr;
    QPushButton* m_alterar = nullptr;
    QPushButton* m_excluir = nullptr;
    QPushButton* m_abrirICMS = nullptr;
    QLabel* m_mensagem = nullptr; // LB_MensagemGeral
    QLabel* m_totalItem = nullptr; // LB1_Valor_Total_Do_Item
    QLabel* m_baseItem = nullptr; // LB1_Valor_BC_Do_Item
    QLabel* m_andamento = nullptr; // LB_AndamentoItem
    QLabel* m_painelTotal = nullptr; // LB2_Painel_Vr_Total_Itens
    QLabel* m_painelQtde = nullptr; // LB2_Painel_Qtde_Total_Itens
    QTableWidget* m_grade = nullptr; // C_Itens
};

} // namespace pellurix
