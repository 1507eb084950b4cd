#pragma once

#include "sales/tables/EntradaMesa.h"
#include "sales/tables/Mesas.h"

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Controle de Mesas": the map of the branch's tables (occupied in red, free in green), the items of the
// selected table with its entry line, and the buttons that open, fill, join, print, close and cancel
// tables. Every write goes through the window-free routines of the tables; the screen shows what the
// database holds after each of them.
namespace pellurix {

class TF_Ped020_Mesa : public QWidget {
    Q_OBJECT
public:
    explicit TF_Ped020_Mesa(QWidget* pai = nullptr);
    ~TF_Ped020_Mesa() override;

    // The one screen: shown again, or created (Ctrl+M of the order screen, the functions panel).
    static void Mostrar();

    void Filtrar();
    void Monta_Mapa_Mesas();
    void BtnAtualizarClick();
    void CarregaItens();
    void btnNovaMesaClick();
    void SpeedButton2Click(); // Fechar Mesa F12
    void BtnExcluirMesaClick(); // Cancelar Mesa
    void SpeedButton3Click(); // Imprimir Prévia
    void btnVisualizarPreviaClick(); // Consult. Prévia
    void btnJuntarMesasClick();
    void btnInsereGorjetaClick();
    void Btn_InsereItemClick();
    void Btn_AbortaInsercaoItemClick();
    void BtnExcluirItemClick();
    void BtnConsultaGarconClick();
    void btnTurnosClick();
    void SpeedButton4Click(); // Funções
    void SpeedButton5Click(); // Gerenciador
    void SpeedButton7Click(); // settled tables
    void SpeedButton8Click(); // back to the map

    const QString& modo() const { return m_modo; }

    QTableWidget* DBGridConsultar = nullptr;
    QTableWidget* dbGridQuitadas = nullptr;
    QTableWidget* Grid_Itens = nullptr;
    QLabel* MODO = nullptr;
    QLineEdit* C_MesaDisplay = nullptr;
    QLineEdit* C_NrDoc_Display = nullptr;
    QLineEdit* C_CodigoGarcon = nullptr;
    QLineEdit* C_NomeGarcon = nullptr;
    QLineEdit* C_Turno = nullptr;
    QLineEdit* C_CodigoItem = nullptr;
    QLineEdit* C_quantidade_Item = nullptr;
    QLineEdit* C_Valor_Unitario_Item = nullptr;
    QLineEdit* C_NomeProduto = nullptr;
    QPushButton* BtnExcluirItem = nullptr;
    QPushButton* btnInsereGorjeta = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void criarTela();
    void selecionarMesa(int linha);
    void DBGridConsultarCellClick(int linha);
    void selecionarItem(int linha);
    void mostrarItens(const QList<ItemMesa>& itens);
    void limparEntrada();
    void KeyDown_PRODUTO();
    // The selected open table of the map (or of the settled list when shown); nothing for a free one.
    std::optional<MesaAberta> mesaSelecionada() const;
    // Runs a table routine; its refusals are shown in their box, and the screen reloads from the database.
    void executar(const std::function<void()>& acao);
    void recarregar();

    QList<LinhaMapa> m_mapa;
    QList<MesaAberta> m_quitadas;
    QList<ItemMesa> m_itens;
    QString m_modo = QStringLiteral("CONSULTANDO");
    int m_linhaEmAlteracao = -1; // edtSeqItem: the line of m_itens being changed
    bool m_vendoQuitadas = false;
    std::unique_ptr<EntradaMesa> m_entrada;
    QList<QPushButton*> m_acoesMesa; // disabled while the settled list is shown
};

} // namespace pellurix
