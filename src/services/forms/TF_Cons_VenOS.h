#pragma once

#include "services/ConsultaOS.h"
#include "shared/consultas/Consultas.h"
#include "shared/forms/FormularioBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTableWidget;

// "Consultar O.S.": lists service orders and quotes by period, status, progress state and place, finds one
// by client name or number, and hands the chosen one to its caller; "Validar NFC-e" issues the NFC-e of the
// chosen order (and closes it when the installation asks for it).
namespace pellurix {

class TF_Cons_VenOS : public FormularioBase, public FormularioConsulta {
    Q_OBJECT
public:
    explicit TF_Cons_VenOS(QWidget* pai = nullptr);

    void ajustar(const QVariantMap&) override { }
    int executar() override { return exec() == QDialog::Accepted ? ResultadoOK : ResultadoCancelar; }
    // TabVen_BasicConsTIPO_DOC, ...NR_PED_ORC_OS, ...CHAVE_TABELA of the current row.
    QVariant campo(const QString& nome) const override;

    // Runs the query with the filters; with `generica` the generic search applies too.
    void Consultar(bool generica);
    void BtnFiltrarClick();
    void btnNFCeClick();
    const LinhaConsultaOS* atual() const;

    QLineEdit* Edit_Consultar_Grid_Cliente = nullptr;
    QLineEdit* Edit_Consultar_Grid_Generica = nullptr;
    QComboBox* CB_STATUS = nullptr;
    QRadioButton* RG_Todas = nullptr;
    QRadioButton* RG_Interna = nullptr;
    QRadioButton* RG_Externa = nullptr;
    QLineEdit* MaskEditDataInicial = nullptr;
    QLineEdit* MaskEditDataFinal = nullptr;
    QComboBox* CB_AndaOS = nullptr;
    QCheckBox* CB_MostraTodasOS = nullptr;
    QTableWidget* DBGridConsultar = nullptr;
    QLabel* C_AndamentoOS = nullptr;
    QLabel* C_Atendente = nullptr;
    QPlainTextEdit* oMemoEnvioNFCe = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void preencherAndamentos();
    void mostrarLinhas(int atual);
    void buscarCliente(const QString& texto);
    void mostrarAtendimento();
    void confirmar();
    void local(QRadioButton* opcao);

    QList<LinhaConsultaOS> m_linhas;
    bool m_aberta = false;
};

void registrarConsultaOS();

} // namespace pellurix
