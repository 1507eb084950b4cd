#pragma once

#include "nfse/RegistroNFSe.h"
#include "nfse/tela/ConfiguracaoTelaNFSe.h"
#include "nfse/tela/PlanoPagamentoNFSe.h"
#include "nfse/tela/SequenciaRpsTela.h"
#include "nfse/tela/SituacaoTelaNFSe.h"
#include "nfse/tela/TomadorNFSe.h"
#include "nfse/tela/TotaisNFSe.h"

#include <QString>
#include <QStringList>
#include <array>

// The NFS-e screen without its window: the document on the screen, its state, the rules that fill and check
// its fields and the recalculation every change runs. The window binds its controls to `documento()` and
// calls these routines; tests call them directly.
namespace pellurix::nfse {

// The responsible for the ISS withholding, as cbRespRet lists it.
inline const QStringList kResponsaveisRetencao
    = { QStringLiteral("Sem Retenção"), QStringLiteral("Tomador"), QStringLiteral("Intermediário") };

struct DocumentoTelaNFSe {
    // Provider and document.
    QString numeroNFSe; // edNrNFSe
    QString filial; // edFilial: "001 - NAME"
    QString rps; // edRPS
    QString dataRps; // edDataRPS "dd/MM/yyyy"
    QString dataNFSe; // edDataNFSe
    QString dataCancelamento; // edDtCanc
    QString serie; // edSerieNFSe
    QString timeOut; // edTimeOut
    int regime = 0; // cbRegime index
    int crt = 0; // CB_CRT index (CRT - 1)
    QString dataCompetencia; // edDtComp
    QString cnpj; // edCNPJ
    QString inscricaoMunicipal; // edIM
    QString codigoMunicipio; // edCodMun
    QString nomeMunicipio; // edNomeMun
    QString uf; // edUF
    QString chave; // edtChave: empty for a new document
    QString codigoServico; // edtCodServ

    TomadorTelaNFSe tomador;

    // Service.
    QString cnae; // edCNAE: seven digits
    QString itemLC; // edLC: "06.02"
    QString nbs; // edCodNBS: nine digits
    QString atividadeMunicipal; // edAtivMun
    QString codigoTecnico; // edCodTec
    QString nomeTecnico; // edNomeTec
    QString descricao; // memoServico
    QString informacoesComplementares; // memoInfCpl
    int responsavel = 0; // cbRespRet index
    ValoresServicoNFSe valores;

    QString log; // Log

    // Questions of "Gravar" the user answered Yes for this document, each with the values it was about: the next
    // Gravar asks only what changed since.
    QStringList perguntasAceitas;
};

// A service chosen in the service register (F8).
struct ServicoRegistrado {
    int codigo = 0;
    QString descricao;
    QString cnae;
    QString itemLC;
    QString nbs;
    QString codigoTributacaoMunicipal;
    Decimal aliquotaISS;
};

class TelaNFSeModelo {
public:
    TelaNFSeModelo();

    DocumentoTelaNFSe& documento() { return m_doc; }
    const DocumentoTelaNFSe& documento() const { return m_doc; }
    const SituacaoTelaNFSe& situacao() const { return m_situacao; }
    PlanoPagamentoNFSe& plano() { return m_plano; }
    const PlanoPagamentoNFSe& plano() const { return m_plano; }
    const ConfiguracaoTelaNFSe& configuracao() const { return m_config; }
    int filialNFSe() const { return m_filialNFSe; }
    bool contasQuitadas() const { return m_contasQuitadas; }
    bool planosAlterados() const { return m_plano.alterado(); }
    // The service order the new document bills (0: a service of its own).
    int chaveDocumentoOrigem() const { return m_chaveDocumentoOrigem; }

    // The designed code lists (each with an empty first item) and the LC items cbLC shows now.
    const QStringList& itensCNAE() const { return m_itensCNAE; }
    const QStringList& itensLC() const { return m_itensLC; }
    const QStringList& itensNBS() const { return m_itensNBS; }
    // Where the installation reads the lists above and that the codes may be typed; empty when all are there.
    const QString& avisoListas() const { return m_avisoListas; }

    // Opening: the branch must be in DF, then regime, series and environment configured. False (after the
    // message) when the screen must not open.
    bool Verifica_UF_Emitente();
    bool Verifica_Configuracao_Abertura();
    // The generator of the branch and series, the next number ("Prox: ") and the divergence warning.
    void Prepara_Sequencia_RPS();
    QString textoProximoRps() const
    {
        return m_proximoRps > 0 ? QStringLiteral("Prox: %1").arg(m_proximoRps) : QString();
    }
    // The technician sets the next RPS number ("Alt. Seq.").
    void Altera_Sequencia_RPS();

    // A new document. False (after the message) when CNAE, LC item or municipal code are missing: the screen
    // closes.
    bool Prepara_Nova_NFSe();
    // A stored document; a key of 0 or below does nothing, an unknown key prepares a new one.
    void Carrega_NFSe(int chave);
    // "Recup. OS": the service order chosen in its consultation billed by a new document (Carrega_OS).
    void Recupera_OS();
    // A new document billing the closed service order of key `chave`: the order's client as taker, its services
    // described and summed, the totals recalculated, the order kept as the document's origin. False (after the
    // message) when the document on the screen is not a new one or the order may not be billed.
    bool Carrega_OS(int chave);

    void Recarrega_Configuracao();
    // Recalculates base, ISS, withholdings, totals and the default plan line; warns when the net value is 0
    // or below.
    void Calcula_Totais();

    // The edit buttons of the locked fields. False (after the message) when the document may not change.
    bool Pode_Desbloquear_Campo() const;
    // A withholding field: with default percentages configured the user confirms that all six become typed
    // values. True when the field was unlocked.
    bool Desbloqueia_Retencao(RetencaoNFSe retencao);
    bool retencaoDesbloqueada(RetencaoNFSe r) const { return m_retencaoDesbloqueada[r]; }
    // edCodTec stays editable (beauty-salon mode, or a professional is required).
    bool profissionalEditavel() const { return m_config.salaoBeleza || m_config.profissionalObrigatorio; }

    // Codes kept in step.
    void Seleciona_CNAE(const QString& itemCombo);
    void Seleciona_LC(const QString& itemCombo);
    void Seleciona_NBS(const QString& itemCombo);
    // Leaving edLC: "602" and "0602" become "06.02"; false (after the message) for any other length.
    bool Sai_Codigo_LC(const QString& texto);
    // Leaving a discount or the deductions: false (after the message) when they reach the value.
    bool Sai_Desconto_Ou_Deducao();
    // Leaving a date field: false (after the message) when the text is no date; a date is rewritten.
    bool Sai_Data_Competencia(const QString& texto);
    bool Sai_Data_Rps(const QString& texto);

    // ISS withholding.
    void Marca_ISS_Retido(bool marcado);
    void Escolhe_Responsavel(int indice);

    // Taker.
    void Carrega_Tomador(int codigo);
    // Leaving edTomCNPJ. False when the CPF/CNPJ was refused (the focus stays).
    bool Sai_CPF_CNPJ_Tomador(const QString& texto);
    // Leaving edTomUF: false (after the message) for an unknown state.
    bool Sai_UF_Tomador(const QString& texto);
    void Sai_Codigo_Cidade_Tomador(const QString& texto);

    // Professional.
    void Sai_Codigo_Tecnico(const QString& codigo);
    void Escolhe_Tecnico(int codigo, const QString& nome);

    // A service from the register appended to the description.
    void Adiciona_Servico(const ServicoRegistrado& servico);

    // The look-ups of the screen (F8 service, F7 professional, F6 client, municipality, F3/F7 payment plan).
    void Busca_Servico();
    void Seleciona_Profissional();
    void Consulta_Cliente_Tomador();
    void Consulta_Municipio_Tomador();
    void Pesquisa_Plano();
    void Altera_Forma_Pagamento(int linha);

    // Payment plan: refused (after the message) while a receivable of the document is settled.
    bool Plano_Pode_Mudar() const;
    void Acrescenta_Plano(int codigoPlano);
    void Altera_Plano(int linha, int codigoPlano);
    void Exclui_Plano(int linha);
    // Typing in the grid: a plan code (a known plan takes its name, today and the net value; an unknown one
    // empties the line), a due date or a value. Nothing changes while the plan is frozen.
    void Informa_Codigo_Plano(int linha, int codigoPlano);
    void Informa_Vencimento_Plano(int linha, const QDate& vencimento);
    void Informa_Valor_Plano(int linha, const Decimal& valor);
    // The instalments from the instalment dialog.
    void Gera_Parcelas();

    // Closing: true when the screen may close (nothing typed, or the user confirmed).
    bool Pode_Fechar() const;

    // The red banner over the log panel: shown after a refused emission, hidden after other operations; its text
    // says who refused it (the municipality, or the check made here before sending).
    void mostrarFalhaLog(bool falha, const QString& banner = {})
    {
        m_falhaLog = falha;
        m_bannerFalha = banner;
    }
    bool falhaLog() const { return m_falhaLog; }
    const QString& bannerFalhaLog() const { return m_bannerFalha; }

    // The document as the driver saves and sends it.
    RegistroNFSe Registro() const;

private:
    void limpaCampos();
    void mostraSituacao(const QString& operacao, const QString& status);
    void preencheEmpresa(int filial);
    // cbLC narrowed to the items registered for the CNAE; false (the whole list) when it has none.
    bool carregaItensLCDoCNAE();
    void carregaInformacoesComplementares();
    void aplicaRetencaoAutomatica();
    ChaveSequenciaRps chaveSequencia() const;
    QString nomePlano(int codigo) const;

    DocumentoTelaNFSe m_doc;
    SituacaoTelaNFSe m_situacao;
    PlanoPagamentoNFSe m_plano;
    ConfiguracaoTelaNFSe m_config;
    std::array<bool, kQuantidadeRetencoes> m_retencaoDesbloqueada {};
    int m_filialNFSe = 0;
    bool m_contasQuitadas = false;
    int m_servicosAdicionados = 0;
    int m_chaveDocumentoOrigem = 0;
    bool m_falhaLog = false;
    QString m_bannerFalha;
    qint64 m_proximoRps = 0;
    QString m_generatorRps;
    QStringList m_itensCNAE;
    QStringList m_itensLCCompletos;
    QStringList m_itensLC;
    QStringList m_itensNBS;
    QString m_avisoListas;
};

// The item of a code list whose text contains the code followed by a blank; -1 when none.
int Indice_Item_Codigo(const QStringList& itens, const QString& codigo);
// "1234567" as the CNAE list writes it: "1234-5/67".
QString Formata_CNAE(const QString& digitos);
// "123456789" as the NBS list writes it: "1.2345.67.89".
QString Formata_NBS(const QString& digitos);

} // namespace pellurix::nfse
