#pragma once

#include "registry/people_fiscal_finance/ConsultaCFOP.h"
#include "shared/forms/TF_ConsultaCadastro.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;

// The CFOP look-up. A caller may fix the purpose, the operation and the destination; the user narrows the
// list with the filters, types a CFOP ("5102" becomes "5,102") or words of its description, and confirms.
// A CFOP typed whole is found even outside the filters. Under a purpose fixed by the caller, OK refuses a
// CFOP of another operation, destination or purpose. The caller reads TabNat_OperCons + column.
namespace pellurix {

class TF_Cons_NatOper : public TF_ConsultaCadastro {
    Q_OBJECT
public:
    explicit TF_Cons_NatOper(QWidget* pai = nullptr);
    // The filtered form: operation (0 all, 1 entry, 2 exit), destination (0 all, 1 state, 2 other state,
    // 3 abroad) and purpose ("TODAS" leaves it free).
    TF_Cons_NatOper(int operacao, int destino, const QString& finalidade, QWidget* pai = nullptr);

    // "Operacao", "Destino", "Finalidade" (the filtered form's arguments), "CFOP" (a "5,102" to stand on)
    // and "CFOPAssistente" (the CFOP the NF-e assistant holds, listed whatever the filters).
    void ajustar(const QVariantMap& ajustes) override;

    // Rebuilds the statement from the filters and reads it again.
    void Filtrar();
    // The next or previous row that matches the search text by words.
    void Proximo(bool adiante);
    // The search asked of the whole table, whatever the filters.
    void ForcarConsultaNoBanco();

    QButtonGroup* rgOperacao = nullptr;
    QButtonGroup* rgDestino = nullptr;
    QButtonGroup* rgMostrar = nullptr;
    QButtonGroup* rgAtivos = nullptr;
    QButtonGroup* rgEmiteNF = nullptr;
    QButtonGroup* rdOrdem = nullptr;
    QComboBox* cbFiltraFinalidade = nullptr;
    QComboBox* cbFiltraAplicacao = nullptr;
    QComboBox* cbTipoTribNF = nullptr;
    QComboBox* cbNaturezaOperacao = nullptr;
    QGroupBox* pnMaisFiltros = nullptr;
    QListWidget* listMaisFiltros = nullptr;
    QLabel* pnVazio = nullptr;

public slots:
    void accept() override;

protected:
    void buscar(bool forcar) override;
    void aoMoverLinha() override;
    void showEvent(QShowEvent* evento) override;

private:
    void montar();
    void carregarFinalidades(const QString& escolhida);
    void carregarAplicacoesENaturezas();
    FiltroCFOP filtro() const;
    void abrir(const ConsultaSqlCFOP& consulta);
    void confirmarMaisFiltros();
    void localizarPorPalavras(const QString& texto, int inicio, int passo);

    ConsultaSqlCFOP m_ultima;
    QString m_cfopInicial;
    QString m_cfopAssistente;
    QStringList m_maisFiltros; // the words confirmed on the panel
    bool m_finalidadeFixa = false;
    bool m_carregando = false;
    bool m_montada = false;
    QGroupBox* m_grupoSugeridos = nullptr;
    QPlainTextEdit* m_classificacao = nullptr;
    QPlainTextEdit* m_observacao = nullptr;
    QLabel* m_detalhe = nullptr;
};

} // namespace pellurix
