#pragma once

#include "sales/consultation/RegrasConsultaVendas.h"
#include "shared/consultas/Consultas.h"
#include "shared/forms/FormularioBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The order and quote consultation of the tablet (F_Cons_VenOrca_Tablet): large rows and buttons, the
// period, branch, dispatch and coupon filters, the search by number or client, the payment rows of the row
// in hand and the marks for one NF-e. Reads the local database or, for a remote installation, the web base.
namespace pellurix {

class ModeloConsultaVendas;
class TGrade3D;

class TF_Cons_VenOrca_Tablet : public FormularioBase, public FormularioConsulta {
    Q_OBJECT
public:
    explicit TF_Cons_VenOrca_Tablet(QWidget* pai = nullptr);

    // "Remoto": the web base (else the data origin of the remote installation decides).
    void ajustar(const QVariantMap& ajustes) override;
    int executar() override;
    QVariant campo(const QString& nome) const override;

    void BtnFiltrarClick();
    void BotMarcarClick();
    void Mostra_Planos_Pedido();
    void Edit_Consultar_GridChange();
    int linhaAtual() const;
    const ModeloConsultaVendas& lista() const { return *m_modelo; }
    int iChaveDocVendaAtual() const { return m_chaveAtual; }

    TGrade3D* DBGridConsultar = nullptr;
    QTableWidget* DBGridPlano = nullptr;
    QLineEdit* Edit_Consultar_Grid = nullptr;
    QLineEdit* MaskEditDataInicial = nullptr;
    QLineEdit* MaskEditDataFinal = nullptr;
    QComboBox* C_Filial_Filtro = nullptr;
    QComboBox* C_Despachados = nullptr;
    QCheckBox* CB_MostraTodasPED = nullptr;
    QCheckBox* C_MostrarApenasCupomFiscal = nullptr;
    QLabel* LOrigVincDoc = nullptr;
    QLineEdit* C_OrigemDoc = nullptr;
    QLineEdit* C_Barra2BxGrid = nullptr;
    QLabel* LB_Nr_Cupom_Fiscal = nullptr;
    QLabel* vTotalMarcado = nullptr;
    QPushButton* B_Ok = nullptr;
    QPushButton* B_Cancelar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void teclasPadrao(int& tecla, Qt::KeyboardModifiers shift) override;
    void showEvent(QShowEvent* evento) override;
    void done(int resultado) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    bool Filtra_Pedidos_Locais(const QString& numero);
    bool Filtra_Pedidos_Remotos();
    void aposFiltrar();
    void aoMoverLinha();
    void irParaLinha(int linha);
    void mover(int passo);
    bool teclasRestritas() const;

    ModeloConsultaVendas* m_modelo = nullptr;
    MarcasConsulta m_marcas;
    bool m_remoto = false;
    bool m_mostrada = false;
    int m_chaveAtual = 0;
    int m_somenteDoVendedor = 0;
};

// Registers the tablet consultation under TF_Cons_VenOrca_Tablet, the name the document pickers open.
void registrarConsultaVendasTablet();

} // namespace pellurix
