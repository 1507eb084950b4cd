/*
 * Presents the client register as a dialog built on TelaRelatorio. Its option groups and edits are
 * public pointers, so callers such as the tests set them directly. filtro() hands the choices over
 * as one FiltroClientes, the form in which Consulta_Clientes takes them.
 */
#pragma once

#include "reports/frame/forms/TelaRelatorio.h"
#include "reports/listings/ListagemClientes.h"

class QCheckBox;

// "Listagem do cadastro de cliente": the client register in a summary or a detailed style.
namespace pellurix::relatorios {

class GrupoOpcoes;

class TF_DI_Clientes : public TelaRelatorio {
    Q_OBJECT
public:
    explicit TF_DI_Clientes(QWidget* pai = nullptr);

    // Option 0 the group range, 1 the client range: the other pair is cleared and disabled.
    void EscoFiltro();
    FiltroClientes filtro() const;

    GrupoOpcoes* RG_EstiloRelatorio = nullptr;
    GrupoOpcoes* RG_Ordem = nullptr;
    GrupoOpcoes* G_Razao_Fantasia = nullptr;
    GrupoOpcoes* RG_EscoFiltro = nullptr;
    GrupoOpcoes* RG_TipoEndereco = nullptr;
    // Day and month without a year, such as 15/03.
    QLineEdit* C_DataIni = nullptr;
    QLineEdit* C_DataFim = nullptr;
    QCheckBox* CbContato = nullptr;
    QLineEdit* C_Contato = nullptr;
    QLineEdit* C_ContatoFinal = nullptr;
    QCheckBox* CbCompra = nullptr;
    QLineEdit* C_Compra = nullptr;
    QLineEdit* C_CompraFinal = nullptr;
    QLineEdit* C_Ini = nullptr;
    QLineEdit* C_Fim = nullptr;
    QLineEdit* C_NomeCliente = nullptr;
    QLineEdit* C_NomeClienteFinal = nullptr;
    QLineEdit* C_GrupoCli = nullptr;
    QLineEdit* C_GrupoCliFin = nullptr;
    QLineEdit* C_NomeGrupoCli = nullptr;
    QLineEdit* C_NomeGrupoCliFin = nullptr;

protected:
    // An empty result means that no report goes out. `saida` matters here: a client range without
    // its end stops the preview but not the print.
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override { return QStringLiteral("ListagemClientes"); }
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void escolheEstilo();
    void focaCampo(CampoClientes campo);
    QList<QWidget*> m_controlesCliente;
    QList<QWidget*> m_controlesGrupo;
};

} // namespace pellurix::relatorios
