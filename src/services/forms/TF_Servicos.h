#pragma once

#include "services/CadastrosServicos.h"
#include "services/forms/TF_CadastrosServicos.h"

#include <QStringList>

class QComboBox;
class QLineEdit;

// The services register: code proposed by Novo (typed over if wished), name, price, ISS rate, group, and
// the NFS-e classification chosen from the CNAE, LC 116 service-item and NBS lists; choosing a CNAE
// narrows the items to those it allows and suggests the municipal tax code. Services 1 and 2 belong to
// the system. Whether Gravar inserts or updates depends on whether the code is stored.
namespace pellurix {

class TF_Servicos : public TF_CadastroOficina {
    Q_OBJECT
public:
    explicit TF_Servicos(QWidget* pai = nullptr);

    // "INCLUINDO", "ALTERANDO" or empty; kept for as long as the program runs, not per window.
    static QString modoServicos();

    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void BtnNovoClick() override;
    void BtnExcluirClick() override;
    void BtnEditarClick() override;
    void BtnConsultarClick() override;
    void LimpaCampos() override;

    // The choices of the lists, as the user makes them.
    void cbCNAESelect();
    void cbRamoServicoSelect();

    QComboBox* cbCNAE = nullptr;
    QComboBox* cbRamoServico = nullptr;
    QComboBox* cbNBS = nullptr;
    QLineEdit* C_NomeGrupo = nullptr;

protected:
    RegistroCadastro registro() const override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    static void definirModoServicos(const QString& modo);
    bool codigoGuardado(const QString& codigo) const;
    // The code typed on a new service is another's: tells it and proposes the next free one.
    bool recusarCodigoDuplicado();
    void mostrarGuardado(const QString& codigo);
    // The item list narrowed to the CNAE's items (all of them for a blank or unknown CNAE).
    ItensServicoCnae itensDoCnae(const QString& cnae);
    void mostrarNomeGrupo();

    QStringList m_itensCompletos;
};

} // namespace pellurix
