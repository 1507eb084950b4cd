/*
 * Takes an NFS-e from the filled screen to the municipality's answer. Enviar runs the
 * confirmations, recalculates the totals and calls Grava_Envia_NFSe, which validates, saves and,
 * if the user agrees, hands over to enviar. That method first settles any RPS the document already
 * carries, then fills and emits, and passes the recoverable error codes to tentaNovamente. Whether
 * a note is authorized is read back from the database after each answer is stored. m_rpsEnviado
 * and m_serieEnviada hold the last RPS, so that the municipality can be asked about it before
 * another number is taken.
 */
#include "nfse/tela/EnvioTelaNFSe.h"

#include "dfe/nfse/componente/DfxNFSeX.h"
#include "dfe/printing/DANFSeClass.h"
#include "nfse/NFSe.h"
#include "nfse/tela/LogRetornoNFSe.h"
#include "nfse/tela/TelaNFSeModelo.h"
#include "shared/config/ConfigFixada.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/estoque/LimitesValorUnitario.h"
#include "shared/fiscal/CidadesCnae.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace pellurix::nfse {
namespace {

const QString kTituloGravarNFSe = QStringLiteral("Gravar NFS-e");
const QString kTituloEmissaoNFSe = QStringLiteral("Emissão de NFS-e");
const QString kCodigoTimeOut = QStringLiteral("TIMEOUT");
const QString kCodigoRpsUsado = QStringLiteral("E010");
const QChar kEspacoFixo(0xA0);

QString primeiroErroEmissao(dfe::nfse::TDfxNFSeX& componente)
{
    const auto& erros = componente.WebService().Emite.Erros;
    if (erros.Count() == 0)
        return {};
    return erros.Items(0).Codigo + QStringLiteral(" - ") + erros.Items(0).Descricao;
}

// Simple rounding to the cent, as the plan check compares them.
Decimal centavos(const Decimal& valor)
{
    return valor.arredondado(2, Arredondamento::MeioParaCima);
}

bool sim(int resposta)
{
    return resposta == RespSim;
}

} // namespace

// Trata_Retorno handles the answer first and callers ask here afterwards, so the outcome is judged
// by the stored status and not by the error code. Only "A" counts as authorized.
bool Status_Autorizado_NFSe(int chave)
{
    return Consulta_Valor_SQL(
               QStringLiteral("SELECT STATUS_T1C44 FROM VEN_NFS_T1 WHERE CHAVE_TABELA_T1C1 = ?"), { chave })
               .toString()
        == QLatin1String("A");
}

void Completa_Janela_NFSe(JanelaEnvioNFSe& janela)
{
    // Every seam the window leaves out does nothing; the send itself never depends on them.
    auto nada = [](auto& f, auto padrao) {
        if (!f)
            f = padrao;
    };
    nada(janela.espera, [](const QString&, bool, const QString&) {});
    nada(janela.fechaEspera, [] {});
    nada(janela.cancelado, [] { return false; });
    nada(janela.dormir, [](int) {});
    nada(janela.habilitar, [](bool) {});
    nada(janela.abaServicoVisivel, [] { return false; });
    nada(janela.mostrarAba, [](AbaTelaNFSe) {});
    nada(janela.destacarPagamentos, [] {});
    nada(janela.focar, [](const QString&) {});
    nada(janela.perguntarEnvio, [] { return false; });
    nada(janela.imprimir, [](int) {});
    nada(janela.atualizar, [] {});
    nada(janela.ajustarComponente, [](dfe::nfse::TDfxNFSeX&) {});
    nada(janela.exibirLog, [](bool) {});
    nada(janela.mostrarMotivosCancelamento, [] {});
    nada(janela.dialogoImpressao, [](const QString&, const QString&) {});
}

EnvioTelaNFSe::EnvioTelaNFSe(TelaNFSeModelo& tela, JanelaEnvioNFSe janela)
    : m_tela(tela)
    , m_janela(std::move(janela))
{
    Completa_Janela_NFSe(m_janela);
}

EnvioTelaNFSe::~EnvioTelaNFSe() = default;

// A timeout and a used RPS are the two outcomes worth another try with the same data. An empty
// code is not among them, so it never starts or continues the retry loop.
bool EnvioTelaNFSe::Erro_Permite_Nova_Tentativa(const QString& codigo)
{
    return codigo == kCodigoTimeOut || codigo == kCodigoRpsUsado;
}

// Runs the checks in order and stops at the first refusal, so later questions appear only once the
// earlier ones are settled. Nothing is saved here. What lasts is the list of accepted questions in
// the document, which keeps a second attempt from asking the same again.
bool EnvioTelaNFSe::confirmaAntesDeGravar(bool peloUsuario)
{
    const DocumentoTelaNFSe& doc = m_tela.documento();
    const auto servicoComFoco = [this](const QString& controle) {
        m_janela.mostrarAba(AbaTelaNFSe::Servico);
        m_janela.focar(controle);
        return false;
    };
    if (!m_tela.situacao().pendente()) {
        ExibeMsg(QStringLiteral("NFS-e ") + m_tela.situacao().textoStatus()
                + QStringLiteral(".|Não é possível enviar novamente."),
            kTituloGravarNFSe, MsgInformacao);
        return false;
    }
    const QString tecnico = doc.codigoTecnico.trimmed();
    // When a professional is compulsory, code "1" counts as none chosen, the same as a blank.
    if (m_tela.configuracao().profissionalObrigatorio && (tecnico.isEmpty() || tecnico == QLatin1String("1"))) {
        m_janela.mostrarAba(AbaTelaNFSe::Servico);
        ExibeMsg(QStringLiteral("Informe o Vendedor / Técnico do serviço."), kTituloGravarNFSe, MsgInformacao);
        m_janela.focar(QStringLiteral("edCodTec"));
        return false;
    }
    const QString cnae = doc.cnae.trimmed();
    const QString item = doc.itemLC.trimmed();
    const QString municipal = doc.atividadeMunicipal.trimmed();
    if (!cnae.isEmpty() && !item.isEmpty() && !municipal.isEmpty()) {
        QString recomendado;
        Codigo_Tributacao_Municipal(cnae, item, recomendado);
        // Without a code registered for the pair there is nothing to recommend: the line is left out.
        const QString recomendacao = recomendado.trimmed().isEmpty()
            ? QString()
            : QStringLiteral("Recomendado: ") + recomendado + QStringLiteral("||");
        // With no registered code, recomendado stays empty and still differs from the typed one,
        // so the question is asked in that case too. The subject holds the CNAE, the item and the
        // code: changing any of the three makes it a new question.
        if (municipal != recomendado
            && !aceita(QStringList { QStringLiteral("codigo"), cnae, item, municipal },
                QStringLiteral("O Código Tributário Municipal informado (") + municipal
                    + QStringLiteral(") não é compatível|com o CNAE informado.||") + recomendacao
                    + QStringLiteral("Caso continue, a Prefeitura poderá rejeitar sua NFS-e.||Deseja continuar?"),
                QStringLiteral("Código Tributário Inválido")))
            return servicoComFoco(QStringLiteral("edAtivMun"));
    }
    if (!doc.tomador.inscricaoMunicipal.trimmed().isEmpty() && doc.tomador.uf.trimmed() != doc.uf.trimmed()
        && !aceita(QStringList { QStringLiteral("inscricao"), doc.tomador.inscricaoMunicipal.trimmed(),
                       doc.tomador.uf.trimmed() },
            QStringLiteral("Prezado usuário,|você informou a Inscrição Municipal de um tomador de outro "
                           "estado/UF.||A Prefeitura poderá rejeitar a sua NFS-e.||Deseja continuar?"),
            QStringLiteral("Inscrição Municipal")))
        return servicoComFoco(QStringLiteral("edAtivMun"));

    // The tab in view is noted before the message appears, and the screen moves to the payments
    // only if the service tab was the one open.
    const auto recusaPlano = [this](const QString& texto) {
        const bool naAbaServico = m_janela.abaServicoVisivel();
        ExibeMsg(texto, kTituloGravarNFSe, MsgInformacao);
        if (naAbaServico)
            m_janela.mostrarAba(AbaTelaNFSe::Pagamentos);
        return false;
    };
    const Decimal total = m_tela.plano().total();
    if (m_tela.plano().linhas().isEmpty() || total.isZero())
        return recusaPlano(QStringLiteral("Informe o Plano de Pagamento da NFS-e."));
    // Both sides are rounded to the cent before they are compared, so a net value of 100.004
    // matches a plan of 100.00, while 100.006 becomes 100.01 and is refused. Past these two tests
    // the plan equals the net value exactly.
    const Decimal liquido = centavos(doc.valores.valorLiquido);
    if (liquido < centavos(total))
        return recusaPlano(
            QStringLiteral("Valor dos Planos de Pagamento não pode ser maior que Valor Total da NFS-e."));
    if (liquido > centavos(total))
        return recusaPlano(
            QStringLiteral("Valor dos Planos de Pagamento não pode ser menor que Valor Total da NFS-e."));

    // This is a notice and not a question: the flow goes on after it. It is not recorded as
    // accepted either, so it returns on each attempt that gets this far.
    if (doc.valores.issRetido && doc.responsavel == 1 && doc.tomador.uf.trimmed() == QLatin1String("DF"))
        ExibeMsg(QStringLiteral(
                     "Atenção!|Você informou Retenção de ISSQN pelo Tomador no DF.|Se o tomador não for Substituto "
                     "Tributário, sua NFS-e será rejeitada.||A partir de 01/08/2023 a NFS-e emitida no Sistema do "
                     "ISS, com tributação no DF,|estará sujeita à retenção pelo tomador somente se este for "
                     "Substituto Tributário|enquadrado no artigo 8º do Regulamento e nomeado na Portaria Nº "
                     "82/2018.||No Decreto 44.560/2023:|\"Art. 9º, § 8º: O tomador fica dispensado da "
                     "retenção|prevista no inciso II do caput nas hipóteses em que o prestador de serviços|seja "
                     "inscrito no CF/DF, sem prejuízo do disposto no art. 8º.\""),
            QStringLiteral("Retenção de ISS NFS-e"), MsgInformacao);

    // A send the user starts from the service tab stops here: the payments are shown and
    // highlighted, and false means nothing is saved. Sending again with the payments in view gets
    // past this point. Enviar(false), used after an automatic correction, skips the stop.
    if (peloUsuario && m_janela.abaServicoVisivel()) {
        m_janela.mostrarAba(AbaTelaNFSe::Pagamentos);
        m_janela.destacarPagamentos();
        return false;
    }

    Carrega_Limites_Valor_Unitario();
    const Decimal maior = limitesValorUnitario().rValorUnitarioAlertaNFSe;
    const Decimal valor = doc.valores.valorServicos;
    // A limit of zero turns the question off. With a limit of 5000.00, a service of 5000.00 passes
    // without a question and one of 5000.01 is asked about.
    if (maior > Decimal() && valor > maior) {
        const QString texto = Formata_Valor_Duas_Casas(valor);
        const QString pergunta = QStringLiteral("Atenção!||O valor informado (R$ ") + texto
            + QStringLiteral(
                ") é superior ao maior valor já emitido|para NFSe (Nota Fiscal de Serviços) no sistema (R$ ")
            + Formata_Valor_Duas_Casas(maior) + QStringLiteral(").||Confirma o valor R$ ") + texto
            + QStringLiteral(" para") + kEspacoFixo + QStringLiteral("este") + kEspacoFixo + QStringLiteral("item")
            + kEspacoFixo + QStringLiteral("?");
        // The formatted value is part of the subject, so keeping 7500.00 silences the question for
        // that value alone. Only RespSim counts as keeping it; any other answer leads back to the
        // value field.
        const bool mantido = aceita({ QStringLiteral("valor"), texto }, [&] {
            return ExibeMsg(pergunta, QStringLiteral("Valor Unitário"), MsgPersonalizada, 16,
                QStringLiteral("Manter ") + Formata_Valor_Duas_Casas(valor)
                    + QStringLiteral("|Este valor pode ter sido digitado acidentalmente"),
                QStringLiteral("Trocar Valor|Clique para trocar o Valor Unitário"));
        });
        if (!mantido) {
            m_janela.mostrarAba(AbaTelaNFSe::Servico);
            m_janela.focar(QStringLiteral("edValorServicos"));
            return false;
        }
    }

    // Punctuation is removed before the test, so "000.000.000-00" becomes eleven zeros and is
    // recognised as no CPF; fourteen zeros are the same case for a CNPJ. A field without digits
    // matches neither and raises no question here.
    const QString digitos = QString(doc.tomador.cpfCnpj).remove(QRegularExpression(QStringLiteral("\\D")));
    if ((digitos == QString(11, QLatin1Char('0')) || digitos == QString(14, QLatin1Char('0')))
        && !aceita(QStringList { QStringLiteral("sem CPF"), digitos },
            QStringLiteral("Deseja prosseguir sem informar o CPF / CNPJ ?||É altamente recomendado o preenchimento "
                           "do campo CPF ou CNPJ do tomador|do serviço (cliente), pois momentaneamente, devido a "
                           "falta de estabilidade|no portal NOTA CONTROL, não está sendo possivel cancelar uma "
                           "NFS-e (sem o CPF/CNPJ) pelo sistema.|Caso você deseje fazer isto posteriormente, "
                           "deverá acessar o portal."),
            QStringLiteral("Atencao")))
        return false;
    return true;
}

bool EnvioTelaNFSe::aceita(const QStringList& assunto, const QString& pergunta, const QString& titulo)
{
    return aceita(assunto, [&] { return ExibeMsg(pergunta, titulo, MsgPergunta); });
}

// Asks a question at most once per subject and document. The parts of the subject are joined into
// one key, and perguntar runs only when that key is not yet in the list, so no dialog opens for
// something already accepted. A refusal is not recorded, so the next attempt asks again.
bool EnvioTelaNFSe::aceita(const QStringList& assunto, const std::function<int()>& perguntar)
{
    const QString chave = assunto.join(QLatin1Char('\n'));
    QStringList& aceitas = m_tela.documento().perguntasAceitas;
    if (aceitas.contains(chave))
        return true;
    if (!sim(perguntar()))
        return false;
    aceitas << chave;
    return true;
}

// The totals are recalculated after the confirmations and before the save, so the record is built
// from the fresh figures. Passing false leaves the choice of sending now to the user. The answer
// is true only for an authorized note: one saved for later gives false.
bool EnvioTelaNFSe::Enviar(bool peloUsuario)
{
    if (!confirmaAntesDeGravar(peloUsuario))
        return false;
    m_tela.Calcula_Totais();
    const bool autorizada = Grava_Envia_NFSe(m_tela.filialNFSe(), false);
    m_janela.fechaEspera();
    return autorizada;
}

void EnvioTelaNFSe::adicionaLog(const QString& texto)
{
    QString& log = m_tela.documento().log;
    if (!log.isEmpty())
        log += QStringLiteral("\r\n");
    log += texto;
    m_janela.atualizar();
}

// Replaces what is on screen with the stored note. Code that reports a failure writes to the log
// after this call, since the document is loaded anew here. Without a key there is nothing stored
// to load, so the typed data stays on screen.
void EnvioTelaNFSe::recarrega(int chave)
{
    m_janela.fechaEspera();
    if (chave <= 0)
        return;
    m_tela.Prepara_Nova_NFSe();
    m_tela.Carrega_NFSe(chave);
    m_janela.atualizar();
}

// Works in two stages with separate error handling: validating and saving, then sending. A failure
// in the first stage may leave no stored note, while the second starts with a key that Grava_NFSe
// has accepted.
bool EnvioTelaNFSe::Grava_Envia_NFSe(int filial, bool enviarAgora)
{
    // The destructor runs on every way out, early returns and rethrown exceptions included, so the
    // window is enabled again and the wait box closed without each return having to do it.
    struct Restaura {
        JanelaEnvioNFSe& j;
        ~Restaura()
        {
            j.habilitar(true);
            j.fechaEspera();
        }
    } restaura { m_janela };

    if (filial < 1) {
        ExibeMsg(QStringLiteral("Filial não informada para emissão de NFS-e."), kTituloEmissaoNFSe, MsgErro);
        return false;
    }
    int chave = 0;
    try {
        {
            const Config_Fixada configFixada; // the validation and the save: the settings read once
            m_janela.espera(QStringLiteral("Validando NFS-e..."), false, {});
            QString validacao;
            if (!NFSe::Valida_NFSe(m_tela.Registro(), validacao)) {
                ExibeMsg(QStringLiteral("Prezado usuário, verifique as validações abaixo:\r\n\r\n") + validacao,
                    kTituloEmissaoNFSe, MsgErro);
                return false;
            }
            m_janela.habilitar(false);
            m_janela.espera(QStringLiteral("Gravando Dados NFS-e..."), false, {});
            // A blank or unreadable key becomes 0. Grava_NFSe works on this variable, and its
            // value goes back to the document below, so another attempt carries the key of the
            // note already saved.
            chave = m_tela.documento().chave.trimmed().toInt();
            QString erro;
            if (!NFSe::Grava_NFSe(m_tela.Registro(), chave, &erro)) {
                if (!erro.isEmpty())
                    adicionaLog(erro);
                return false;
            }
            m_tela.documento().chave = QString::number(chave);
        }
        // The object that holds the settings fixed has left its scope by now, so it does not span
        // the time the user takes to answer. The send creates its own.
        if (!enviarAgora) {
            m_janela.fechaEspera();
            enviarAgora = m_janela.perguntarEnvio();
        }
        if (!enviarAgora) {
            ExibeMsg(QStringLiteral("NFS-e gravada para envio posterior."), kTituloEmissaoNFSe, MsgInformacao);
            recarrega(chave);
            return false;
        }
    } catch (const AbortoSilencioso&) {
        // This handler stands before the general one so that a silent abort goes up to the caller
        // with no message and no log line.
        throw;
    } catch (const std::exception& e) {
        m_janela.fechaEspera();
        ExibeMsg(QStringLiteral("Ocorreu o seguinte erro ao tentar Gravar ou Enviar a NFS-e:||")
                + QString::fromUtf8(e.what()),
            kTituloEmissaoNFSe, MsgErro);
        if (chave > 0)
            m_tela.Carrega_NFSe(chave);
        adicionaLog(QString::fromUtf8(e.what()));
        return false;
    }

    bool autorizada = false;
    try {
        if (!enviar(filial, chave, autorizada))
            return false;
    } catch (const AbortoSilencioso&) {
        throw;
    } catch (const std::exception& e) {
        m_janela.fechaEspera();
        ExibeMsg(QStringLiteral("Ocorreu o seguinte erro ao tentar Enviar a NFS-e:||") + QString::fromUtf8(e.what()),
            kTituloEmissaoNFSe, MsgErro);
        recarrega(chave);
        adicionaLog(QString::fromUtf8(e.what()));
        return false;
    }
    return autorizada;
}

// Fills the component and carries the RPS already seen from one fill to the next: m_rpsVisto goes
// in with the record, and the value AlimentarNFSe leaves there is kept. The number and series are
// then read back from the component's first note, because a later consultation must ask for
// exactly what was sent. This needs AlimentarNFSe to have added that note.
void EnvioTelaNFSe::preencher(dfe::nfse::TDfxNFSeX& componente, int chave)
{
    RegistroNFSe tela = m_tela.Registro();
    tela.rpsVisto = m_rpsVisto;
    NFSe::AlimentarNFSe(&componente, chave, &tela);
    m_rpsVisto = tela.rpsVisto;
    m_tela.documento().rps = tela.numeroRps;
    const auto& rps = componente.Notas().Item(0).NFSe().IdentificacaoRps;
    m_rpsEnviado = rps.Numero;
    m_serieEnviada = rps.Serie;
}

// The returned code comes from Trata_Retorno. An empty one does not mean success, so callers look
// at the stored status as well.
QString EnvioTelaNFSe::emitir(dfe::nfse::TDfxNFSeX& componente, int chave)
{
    componente.Emitir(QStringLiteral("1"), dfe::nfse::meAutomatico, false);
    TelaRetornoNFSe retorno { m_tela.documento().rps, {} };
    QString codigo;
    NFSe::Trata_Retorno(componente, chave, QStringLiteral("EMISSAO"), codigo, &retorno);
    return codigo;
}

void EnvioTelaNFSe::prepara(dfe::nfse::TDfxNFSeX& componente, int filial)
{
    NFSe::Configura_Bibliotecas_SSL(componente);
    const QString timeOut = m_tela.documento().timeOut.trimmed();
    bool numero = false;
    const int segundos = timeOut.toInt(&numero);
    // The screen's timeout is passed on only when it is a whole number above zero: "45" gives 45,
    // while a blank, "abc" or "0" gives nullopt and leaves the choice to Configura_Componente. The
    // window's own adjustment comes last, so it acts on a configured component.
    m_danfse = NFSe::Configura_Componente(componente, nullptr, m_tela.documento().cnpj, true, QString::number(filial),
        numero && segundos > 0 ? std::optional<int>(segundos) : std::nullopt);
    m_janela.ajustarComponente(componente);
}

// Keeps three outcomes apart. Encontrada means this document is now stored as authorized.
// NaoEncontrada means that no RPS was sent, or that the municipality answered without giving a
// note for this document. SemResposta leaves the matter open and must not be read as a no, since a
// note may exist.
EnvioTelaNFSe::ConsultaRps EnvioTelaNFSe::consultaRpsEnviado(int filial, int chave)
{
    if (m_rpsEnviado.isEmpty())
        return ConsultaRps::NaoEncontrada;
    // A component of its own: the sending one still holds the RPS it sent, which is no answer.
    dfe::nfse::TDfxNFSeX consulta;
    prepara(consulta, filial);
    consulta.ConsultarNFSeporRps(m_rpsEnviado, m_serieEnviada, QStringLiteral("1"));
    const auto& resposta = consulta.WebService().ConsultaNFSeporRps;
    if (resposta.Sucesso() && consulta.Notas().Count() > 0) {
        QString codigo;
        NFSe::Trata_Retorno(consulta, chave, QStringLiteral("CONSULTA_RPS"), codigo);
        // A note of another document (not this one's RPS, series, provider or value) is not stored: not this one's.
        return Status_Autorizado_NFSe(chave) ? ConsultaRps::Encontrada : ConsultaRps::NaoEncontrada;
    }
    return Prefeitura_Respondeu(resposta) ? ConsultaRps::NaoEncontrada : ConsultaRps::SemResposta;
}

// Returns true when enviar must stop: either the note proved to be authorized, or the municipality
// did not answer and sending could issue it twice. It returns false when no RPS is stored or the
// municipality has no note for it, and the send goes on.
bool EnvioTelaNFSe::resolvePeloRpsGuardado(int filial, int chave, bool& autorizada)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT NR_RPS_T1C3, SERIE_T1C6 FROM VEN_NFS_T1 WHERE "
                                                "CHAVE_TABELA_T1C1 = ? AND STATUS_T1C44 NOT IN ('A', 'C')"),
        { chave });
    // No row, a null or a negative number all end as 0, which means no earlier RPS to ask about.
    // The value is set even then, because preencher passes it on with the record.
    m_rpsVisto = q.next() ? std::max<qint64>(q.value(0).toLongLong(), 0) : 0;
    if (*m_rpsVisto <= 0)
        return false;
    m_rpsEnviado = QString::number(*m_rpsVisto);
    m_serieEnviada = q.value(1).toString().trimmed();
    adicionaLog(QStringLiteral("Este documento já foi enviado com o RPS ") + m_rpsEnviado
        + QStringLiteral(": consultando a prefeitura antes de enviar de novo."));
    switch (consultaRpsEnviado(filial, chave)) {
    case ConsultaRps::Encontrada:
        autorizada = true;
        return true;
    case ConsultaRps::NaoEncontrada:
        return false;
    case ConsultaRps::SemResposta:
        break;
    }
    avisaDestinoDesconhecido(chave);
    return true;
}

void EnvioTelaNFSe::avisaDestinoDesconhecido(int chave)
{
    m_janela.fechaEspera();
    ExibeMsg(QStringLiteral("Não foi possível saber se o RPS ") + m_rpsEnviado
            + QStringLiteral(" deste documento já virou NFS-e: a prefeitura não respondeu à consulta.||Para não emitir "
                             "o mesmo serviço duas vezes, nada foi enviado agora. Tente de novo quando a prefeitura "
                             "responder, ou use o botão Consultar."),
        kTituloEmissaoNFSe, MsgAviso);
    recarrega(chave);
}

// The return value tells whether the attempt ran its course, not whether it succeeded: a rejected
// note also gives true, and the outcome is in autorizada. It is false when the RPS could not be
// filled, which has already been reported here.
bool EnvioTelaNFSe::enviar(int filial, int chave, bool& autorizada)
{
    const Config_Fixada configFixada; // the send and its answer: the settings read once
    m_janela.espera(QStringLiteral("Enviando NFS-e..."), false, {});
    dfe::nfse::TDfxNFSeX componente;
    prepara(componente, filial);
    // For environment code 2 the series becomes "8" whatever the document held. It has to be set
    // before preencher, which builds its record from the document.
    if (componente.Configuracoes().WebServices.AmbienteCodigo == 2)
        m_tela.documento().serie = QStringLiteral("8");

    // The number shown is dropped here and comes back from preencher, with the one AlimentarNFSe
    // leaves in the record.
    m_tela.documento().rps.clear();
    if (resolvePeloRpsGuardado(filial, chave, autorizada)) {
        if (autorizada)
            concluiAutorizada(chave);
        return true;
    }
    try {
        preencher(componente, chave);
    } catch (const AbortoSilencioso&) {
        throw;
    } catch (const std::exception& e) {
        // Nothing goes to the municipality from a half-filled RPS.
        m_janela.fechaEspera();
        ExibeMsg(QStringLiteral("Ocorreu o seguinte erro ao tentar Enviar a NFS-e, método ( AlimentarNFSe ):||")
                + QString::fromUtf8(e.what()),
            kTituloEmissaoNFSe, MsgErro);
        recarrega(chave);
        adicionaLog(QString::fromUtf8(e.what()));
        return false;
    }

    QString codigo = emitir(componente, chave);
    autorizada = Status_Autorizado_NFSe(chave);
    // An answer the municipality did not give (empty, unreadable, a local failure after the request left): it may
    // hold the note all the same, asked about before anything else.
    if (!autorizada && codigo.isEmpty() && !Prefeitura_Respondeu(componente.WebService().Emite)
        && consultaRpsEnviado(filial, chave) == ConsultaRps::Encontrada)
        autorizada = true;
    if (!autorizada) {
        // The reload comes before the branches because they work on the document: registraLogFalha
        // writes its log there, and Explica_Erro_Retorno may change it and send it again.
        recarrega(chave);
        if (codigo.isEmpty())
            registraLogFalha(componente);
        else if (Erro_Permite_Nova_Tentativa(codigo))
            tentaNovamente(componente, filial, chave, codigo, autorizada);
        else
            Explica_Erro_Retorno(codigo);
    }
    // Tested anew and not as an else, because tentaNovamente may have set autorizada in the block
    // above.
    if (autorizada)
        concluiAutorizada(chave);
    return true;
}

void EnvioTelaNFSe::concluiAutorizada(int chave)
{
    // The retention is read before the reload replaces the document it stands in.
    if (m_tela.documento().valores.issRetido && m_tela.documento().responsavel == 1)
        marcaTomadorRetentor();
    recarrega(chave);
    // The number is taken after the reload, which brings it from the stored note, and before
    // Prepara_Nova_NFSe empties the screen. Read at any other point, it could be missing from the
    // log line.
    const QString numero = m_tela.documento().numeroNFSe.trimmed();
    m_janela.imprimir(chave);
    m_tela.Prepara_Nova_NFSe();
    // The screen empties for the next note: the outcome stays written in its log, in view.
    adicionaLog(QStringLiteral("NFS-e nº %1 autorizada pela prefeitura.").arg(numero));
    m_janela.exibirLog(false);
}

// Repeats the send while the code allows it, consulting the municipality about the last RPS in
// each round. After a timeout no new number is drawn here; after a used RPS the next one is taken
// and saved. tentativa counts all the rounds, while naSerie counts those of the current batch of
// ten shown to the user.
void EnvioTelaNFSe::tentaNovamente(
    dfe::nfse::TDfxNFSeX& componente, int filial, int chave, QString codigo, bool& autorizada)
{
    m_janela.habilitar(false);
    const QString textoFilial = QString::number(filial);
    int tentativa = 1;
    int naSerie = 1;
    bool houveTimeOut = false;
    bool cancelado = false;
    // The answer is kept outside the loop so that the code after it can tell a cancel from the
    // other exits and reload the note only then.
    const auto desiste = [&] {
        cancelado = m_janela.cancelado();
        return cancelado;
    };
    while (Erro_Permite_Nova_Tentativa(codigo)) {
        const bool timeOut = codigo == kCodigoTimeOut;
        if (timeOut)
            m_janela.espera(QStringLiteral("Prefeitura FORA DO AR, ou sua internet oscilando (TimeOut) - Tentativa ")
                    + QString::number(tentativa)
                    + QStringLiteral("...\r\nClique acima no botão cancelar a qualquer momento ou em") + kEspacoFixo
                    + QStringLiteral("minimizar."),
                true,
                QStringLiteral("Se a prefeitura estiver com muito problema de instabilidade, é recomendável que você "
                               "deixe o sistema tentanto")
                    + kEspacoFixo
                    + QStringLiteral(
                        "validar a NF.\r\n\r\nSe você deseja utilizar outras tarefas do sistema, então clique em "
                        "CANCELAR, e tente novamente")
                    + kEspacoFixo + QStringLiteral("mais") + kEspacoFixo
                    + QStringLiteral("tarde.\r\n\r\nDETALHES DO ERRO RETORNARDO PELA PREFEITURA:\r\n")
                    + primeiroErroEmissao(componente));
        else
            m_janela.espera(QStringLiteral("Número RPS (") + QString::number(NFSe::getNrRPS(textoFilial, false))
                    + QStringLiteral(") já utilizado, fazendo nova tentativa (") + QString::number(naSerie)
                    + QStringLiteral("/10)..."),
                true, {});
        if (desiste())
            break;
        m_janela.dormir(1000);

        // The municipality may have issued the note although its answer never came, and "RPS já informado" may be
        // this very RPS: asked before sending again or taking another number, so one service never becomes two NFS-e.
        houveTimeOut = houveTimeOut || timeOut;
        if (houveTimeOut || codigo == kCodigoRpsUsado) {
            const ConsultaRps consulta = consultaRpsEnviado(filial, chave);
            if (consulta == ConsultaRps::Encontrada) {
                autorizada = true;
                break;
            }
            // "RPS já informado" of this RPS and its consultation unanswered: sent again it hears the same, and
            // another number could make the service a second NFS-e, leaving the first in no document. Nothing more
            // is sent until the municipality answers about it.
            if (consulta == ConsultaRps::SemResposta && !timeOut) {
                avisaDestinoDesconhecido(chave);
                break;
            }
        }
        // An RPS reported as used, with no note of this document behind it, gets the next number.
        // The document is saved with it before the component is filled again, and if that save
        // fails the loop ends with nothing more sent. mesma is a copy, so chave stays as it was
        // for the rest of the loop.
        if (!timeOut) {
            const int novo = NFSe::getNrRPS(textoFilial, true);
            m_tela.documento().rps = QString::number(novo);
            int mesma = chave;
            if (!NFSe::Grava_NFSe(m_tela.Registro(), mesma))
                break;
        }
        preencher(componente, chave);
        // Last chance to cancel before the request leaves. Once emitir has run, the stored status
        // is checked before the next cancel, so a cancel cannot hide a note that has just been
        // authorized.
        if (desiste())
            break;
        codigo = emitir(componente, chave);
        if (Status_Autorizado_NFSe(chave)) {
            autorizada = true;
            break;
        }
        if (!Erro_Permite_Nova_Tentativa(codigo)) {
            registraLogFalha(componente);
            break;
        }
        if (desiste())
            break;
        // Timeouts count in tentativa too, so the question comes at round 10, 20 or 30 only if
        // that round ended with a used RPS. If round 10 ends in a timeout, it waits for round 20.
        // On a yes, naSerie goes to 0 and the increment below makes it 1, so the message starts
        // again at 1/10.
        if (codigo == kCodigoRpsUsado && tentativa % 10 == 0) {
            m_janela.fechaEspera();
            if (sim(ExibeMsg(
                    QStringLiteral("Deseja continuar incrementando o Número do RPS?||O sistema realizou 10 tentativas "
                                   "de incremento do Número do RPS,|mas continua obtendo o erro \"E010 - RPS já "
                                   "informado.\"||Pode ter ocorrido uma quebra na sequência numérica.|Se este erro "
                                   "continuar ocorrendo, recomendamos acionar nosso suporte.||Deseja continuar "
                                   "incrementando automaticamente (mais 10 tentativas)?"),
                    QStringLiteral("Atenção!"), MsgPergunta))) {
                naSerie = 0;
            } else {
                recarrega(chave);
                registraLogFalha(componente);
                break;
            }
        }
        ++tentativa;
        ++naSerie;
    }
    if (cancelado)
        recarrega(chave);
    m_janela.habilitar(true);
}

// The text replaces the document's log instead of adding to it, so lines meant to stay must be
// written afterwards. The banner is given the codes of all the emission errors, not just the
// first.
void EnvioTelaNFSe::registraLogFalha(dfe::nfse::TDfxNFSeX& componente)
{
    m_tela.documento().log = Texto_Log_Retorno(OperacaoLogNFSe::Emissao, componente);
    QStringList codigos;
    const auto& erros = componente.WebService().Emite.Erros;
    for (int i = 0; i < erros.Count(); ++i)
        codigos << erros.Items(i).Codigo;
    m_tela.mostrarFalhaLog(true, Banner_Falha_Emissao_NFSe(codigos));
    m_janela.atualizar();
}

// Carries the retention over to the client's register once the note is authorized. The CPF or CNPJ
// is compared as it stands in the document, punctuation included. When no client has it nothing is
// changed, and FIRST 1 limits the update to one client if several share it.
void EnvioTelaNFSe::marcaTomadorRetentor()
{
    const QVariant cliente
        = Consulta_Valor_SQL(QStringLiteral("SELECT FIRST 1 CODIGO_CLIENTE FROM CLIENTES WHERE CGC_CPF = ?"),
            { m_tela.documento().tomador.cpfCnpj });
    if (cliente.isNull())
        return;
    Executa_SQL_Transacao(
        QStringLiteral("UPDATE CLIENTES SET ISS_RETIDO = 'S' WHERE CODIGO_CLIENTE = %1").arg(cliente.toLongLong()),
        QStringLiteral("ISS_RETIDO"));
}

// Only L060 and E090 lead to a message; for other codes the method does nothing. Just L060 can
// change the document, and only after the user says yes.
void EnvioTelaNFSe::Explica_Erro_Retorno(const QString& codigo)
{
    if (codigo == QLatin1String("L060")) {
        QString texto = QStringLiteral("Prezado usuário, o tomador do serviço é Substituto Tributário, portanto é "
                                       "necessário informar o ISSQN Retido.||");
        if (m_tela.documento().tomador.inscricaoMunicipal.trimmed().isEmpty())
            texto += QStringLiteral("IMPORTANTE: Se o tomador possuir uma Inscrição Municipal, pode ser obrigatório "
                                    "informar a Inscrição Municipal, senão a Prefeitura rejeitará a Nota.|Se o Tomador "
                                    "for isento, apenas responda sim abaixo.||");
        texto += QStringLiteral(
            "Deseja resolver isso automaticamente?|(Clique em Não para resolver manualmente).||Para procedimento "
            "manual:| a) Marcar opção ISSQN Retido na Fonte| b) Escolher o responsável pela retenção (Normalmente o "
            "Tomador)||Quer saber por que isso ocorre?|Quando o Tomador do serviço, identificado pelo CNPJ e "
            "Inscrição Municipal,|é um Substituto Tributário, é necessário que ele seja o responsável pela retenção "
            "do ISSQN, caso contrário a NFS-e será rejeitada pela SEFAZ/DF.||Descrição completa do erro:|Código  : "
            "L060|Mensagem: Campo ISSRetido diferente de 1.(Numero RPS: 6)|Correção: Informe ISSRetido = 1 para "
            "substitutos tributários.");
        if (!sim(ExibeMsg(texto, QStringLiteral("Atenção"), MsgPergunta)))
            return;
        m_tela.documento().valores.issRetido = true;
        m_tela.documento().responsavel = 1;
        m_tela.Calcula_Totais();
        m_janela.atualizar();
        // The corrected document goes through the whole path again: confirmations, totals, save
        // and send. The plan is compared with the recalculated net value, so if the retention
        // changed that value the resend stops until the plan matches. Passing false keeps the stop
        // at the payments tab from interrupting it.
        Enviar(false);
    } else if (codigo == QLatin1String("E090")) {
        ExibeMsg(QStringLiteral(
                     "Prezado usuário, a Prefeitura está dizendo que o número do RPS é inválido ou está fora de "
                     "sequência.||Isso normalmente ocorre quando é necessário solicitar mais um lote de RPSs para uso "
                     "no portal da Prefeitura.|Também é necessário verificar qual é a sequência de RPS esperada pela "
                     "Prefeitura "
                     "e se o sistema está seguindo corretamente.|Caso precise de ajuda para fazer essa solicitação, "
                     "favor contatar o suporte.|| Suporte: verificar se há RPS disponível para emissão no portal e, se "
                     "necessário, solicitar mais RPS.|Se este não for o problema, verificar o generator desta filial "
                     "\"GEN_NFSE_RPS\". Ele deve conter o número do próximo RPS menos 1,|de modo que o próximo RPS "
                     "siga a sequência do portal."),
            QStringLiteral("Atenção!"), MsgAviso);
    }
}

} // namespace pellurix::nfse
