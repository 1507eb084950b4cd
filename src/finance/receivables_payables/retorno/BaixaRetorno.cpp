#include "finance/receivables_payables/retorno/BaixaRetorno.h"

#include "finance/receivables_payables/DuplicataReceber.h"
#include "finance/receivables_payables/retorno/ArquivoRetorno.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/financeiro/CreditoBancario.h"
#include "shared/financeiro/SaldoBancario.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/Acesso.h"
#include "shared/sistema/AndamentoTarefa.h"
#include "shared/sistema/EscolhaArquivo.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <numeric>
#include <tuple>

namespace pellurix::retorno {

namespace {

const QString kTituloArquivo = QStringLiteral("ERRO ARQUIVO RETORNO DO BANCO");
// Where the credits go in the plan of accounts.
constexpr int kContaPlanoRetorno = 4;
// MOV_BANC.NUMERO_DOC holds 12 characters.
constexpr int kTamanhoDocumentoBancario = 12;
// How many times a receivable whose value keeps changing elsewhere is worked out again before the run gives up.
constexpr int kTentativasValor = 3;

// The company's account named by the file is not registered as it is written there.
class ContaNaoEncontrada : public Erro {
public:
    explicit ContaNaoEncontrada(const QString& conta)
        : Erro(QStringLiteral("Conta bancária \"") + conta + QStringLiteral("\" não encontrada!|")
            + QStringLiteral("Caso conta já esteja cadastrada deve ser alterado o número da conta|")
            + QStringLiteral("na formatação identica que se encontra na configuração do sistema [") + conta
            + QStringLiteral("]|A conta é cadastrada em \"1-Cadastros\", \"Outros Cadastros\", \"Cadastro de Contas "
                             "Bancárias\", campo \"Número da conta\", escrita como no arquivo: ")
            + conta)
    {
    }
};

// The step a failure happened in names its box.
struct Etapa {
    QString linha;
    QString titulo;
};

QString historico(const LinhaRetorno& r)
{
    const QString pagamento = r.motivoOcorrencia.startsWith(QLatin1String("15")) ? QStringLiteral("PG COM CHEQUE")
                                                                                 : QStringLiteral("PG COM DINHEIRO");
    return (QStringLiteral("BOLETA COMPENSADA. NOSSO NR: ") + r.nossoNumero + QStringLiteral(" / ") + pagamento)
        .left(60);
}

QString textoValor(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral(",##0.00"));
}

// What one paid record settles: its receivable, the amounts as they are written, its credit's key.
struct BaixaDoRegistro {
    qsizetype registro = 0;
    DuplicataRetorno duplicata;
    Decimal descontos; // the discount and the rebate the bank gave
    Decimal acrescimos; // what was paid beyond the value (interest)
    Decimal saldo; // what is still owed: a balance receivable
    qint64 movimento = 0;
};

BaixaDoRegistro baixaDe(qsizetype registro, const LinhaRetorno& r, const DuplicataRetorno& d)
{
    BaixaDoRegistro b { registro, d, r.valorDescontos + r.valorAbatimento, {}, {}, 0 };
    const Decimal coberto = r.valorPago + b.descontos;
    if (coberto < d.valor)
        b.saldo = d.valor - coberto;
    else
        b.acrescimos = coberto - d.valor;
    return b;
}

// A list of a box: its first lines and how many more there are, so a file of thousands of slips is told in a box
// that can be read.
constexpr int kLinhasDaLista = 20;

QString listaDaMensagem(const QStringList& linhas)
{
    QString texto = linhas.mid(0, kLinhasDaLista).join(QLatin1Char('|'));
    if (linhas.size() > kLinhasDaLista)
        texto += QStringLiteral("|... e mais ") + QString::number(linhas.size() - kLinhasDaLista)
            + QStringLiteral(" não mostradas aqui (o relatório de retorno lista todas).");
    return texto;
}

QString mensagemFinal(const ResultadoBaixaRetorno& r, const QString& arquivo)
{
    const QString nome = QStringLiteral("|Arquivo: ") + arquivo + QStringLiteral(".");
    QString texto;
    if (r.baixadas == 0 && r.naoBaixados.isEmpty() && r.jaBaixadas == 0)
        return QStringLiteral("Nenhum documento foi pago no arquivo de retorno recebido.") + nome;
    const QString jaBaixadas = r.jaBaixadas == 1 ? QStringLiteral("o documento pago nele já está baixado por ele.")
                                                 : QStringLiteral("os ") + QString::number(r.jaBaixadas)
            + QStringLiteral(" documentos pagos nele já estão "
                             "baixados por ele.");
    if (r.baixadas == 0 && r.jaBaixadas > 0)
        texto = QStringLiteral("Este arquivo de retorno já foi baixado: ") + jaBaixadas + nome;
    else if (r.baixadas == 0)
        texto = QStringLiteral("Nenhum documento foi baixado pelo arquivo de retorno recebido.") + nome;
    else if (r.baixadas == 1)
        texto = QStringLiteral("Foi baixado 1 documento com sucesso!") + nome;
    else
        texto = QStringLiteral("Foram baixados ") + QString::number(r.baixadas)
            + QStringLiteral(" documentos com sucesso!") + nome;
    if (r.baixadas > 0 && r.jaBaixadas > 0)
        texto += QStringLiteral("||Este arquivo já foi lido antes: ") + jaBaixadas;
    if (!r.diferencas.isEmpty())
        texto += QStringLiteral("||Pago menos que o valor do documento; documento de diferença gerado para o que "
                                "falta receber:|")
            + listaDaMensagem(r.diferencas);
    if (!r.naoBaixados.isEmpty()) {
        QStringList linhas;
        for (const PagoNaoBaixado& p : r.naoBaixados)
            linhas << Descreve_Pago_Nao_Baixado(p);
        texto += QStringLiteral("||Boletas pagas que não baixaram nenhum documento (o banco creditou estes valores):|")
            + listaDaMensagem(linhas);
    }
    return texto;
}

// The first record with a numeric field that is not all digits refuses the file: "keep the digits" would settle
// a typo as a payment of 0,00.
bool confereCampos(const ArquivoRetorno& arquivo)
{
    for (const LinhaRetorno& r : arquivo.linhas) {
        if (r.campoNaoNumerico.isEmpty())
            continue;
        ExibeMsg(QStringLiteral("Arquivo de retorno do banco inválido: ") + arquivo.caminho + QStringLiteral("|Linha ")
                + QString::number(r.linhaArquivo) + QStringLiteral(": o campo ") + r.campoNaoNumerico
                + QStringLiteral(" não é um número.|Nenhum documento foi baixado."),
            kTituloArquivo, MsgErro);
        return false;
    }
    return true;
}

bool confereContaPlano(const QList<LinhaRetorno>& pagos)
{
    if (pagos.isEmpty()
        || Executa_Select(QStringLiteral("SELECT 1 FROM CONTAS WHERE CONTA = ?"), { kContaPlanoRetorno }).next())
        return true;
    ExibeMsg(QStringLiteral("Conta ") + QString::number(kContaPlanoRetorno)
            + QStringLiteral(" do plano de contas não cadastrada.|Os créditos das boletas pagas são lançados "
                             "nessa conta, que o sistema traz cadastrada (\"1-Cadastros\", \"Outros Cadastros\", "
                             "\"Cadastro do Plano de Contas\"): ela foi excluída. Restaure a conta 4 com o suporte "
                             "técnico antes de baixar o arquivo de retorno."),
        QStringLiteral("ERRO PLANO DE CONTAS"), MsgErro);
    return false;
}

// The run inside its unit of work: the receivables found and taken, the balances made, the sales settled, the
// credits booked in one pass over each account. `resultado` is filled again on every attempt of the unit.
class ExecucaoRetorno {
public:
    ExecucaoRetorno(const ArquivoRetorno& arquivo, const QList<LinhaRetorno>& pagos, int filial, Etapa& etapa)
        : m_arquivo(arquivo)
        , m_pagos(pagos)
        , m_filial(filial)
        , m_etapa(etapa)
    {
    }

    ResultadoBaixaRetorno executar(TDescTransacao& t)
    {
        m_resultado = {};
        AndamentoTarefa andamento(
            QStringLiteral("Baixando as boletas pagas do arquivo de retorno"), int(m_pagos.size()));
        m_etapa = { QStringLiteral("A Transação será cancelada"), QStringLiteral("BAIXAR DUPLICATA") };
        QList<BaixaDoRegistro> baixas = decidir(t);
        confereContas(baixas, t);
        reservaChaves(baixas);
        QList<CreditoBancario> creditos;
        QStringList auditorias;
        QSqlQuery quita;
        {
            const TransacaoEmUso emUso(t);
            quita = Cria_Query(QStringLiteral(
                "UPDATE DUP_REC SET SITUACAO = 'Q', DATA_PAGAMENTO = ?, VALOR_RECEBIDO = ?, FORMA_PG = ?, DESCONTOS = "
                "?, ACRESCIMOS = ?, NUMERO_LCTO_BANC = ?, RETORNO_BAIXA = ? WHERE ORDEM = ? AND COALESCE(SITUACAO, "
                "'A') = 'A' AND COALESCE(VALOR, 0) = ?"));
        }
        for (qsizetype k = 0; k < baixas.size(); ++k) {
            BaixaDoRegistro& b = baixas[k];
            const LinhaRetorno& r = m_pagos.at(b.registro);
            m_etapa = { QStringLiteral("Erro ao baixar conta a receber pedido:") + b.duplicata.numero,
                QStringLiteral("ERRO BAIXAR DUPL.") };
            if (!quitar(quita, b, r, t)) {
                m_resultado.naoBaixados << mudouEmOutraEstacao(r, b.duplicata, t);
                continue;
            }
            if (b.saldo > Decimal())
                geraDiferenca(b, t);
            Quita_Venda_Da_Duplicata(b.duplicata.chaveVenda, r.dataCredito, t);
            if (b.movimento > 0) {
                CreditoBancario credito { r.contaCorrente, b.duplicata.numero.left(kTamanhoDocumentoBancario),
                    r.valorPago, r.dataCredito, r.dataCredito, kContaPlanoRetorno, historico(r), QStringLiteral("OU"),
                    m_filial };
                credito.situacao = QStringLiteral("OK");
                credito.chave = b.movimento;
                creditos << credito;
            }
            auditorias << QStringLiteral("BAIXOU DUPL. A REC. ATRAVES ARQ. RETORNO BANCO. DOCUMENTO NR: ")
                    + b.duplicata.numero + QStringLiteral(" - VALOR : ") + textoValor(r.valorPago);
            ++m_resultado.baixadas;
            andamento.avancar(int(k + 1));
        }
        m_etapa = { QStringLiteral("A Transação será cancelada"), QStringLiteral("ERRO GRAVAR MOV. BANCÁRIO") };
        Lanca_Creditos_Bancarios(creditos, t);
        Auditoria_Sistema_Varios(QStringLiteral("A"), auditorias, t);
        andamento.avancar(int(m_pagos.size()));
        std::stable_sort(m_resultado.naoBaixados.begin(), m_resultado.naoBaixados.end(),
            [](const PagoNaoBaixado& a, const PagoNaoBaixado& b) { return a.linha.ordem < b.linha.ordem; });
        m_etapa = { QStringLiteral("A Transação será cancelada"), QStringLiteral("BAIXAR DUPLICATA") };
        return m_resultado;
    }

private:
    // Each paid record's receivable, found in the unit; what settles nothing is set apart with its reason, and a
    // receivable named by a second record of the file is already settled by the first.
    QList<BaixaDoRegistro> decidir(TDescTransacao& t)
    {
        QList<LocalizacaoRetorno> locais;
        {
            const TransacaoEmUso emUso(t);
            locais = Localiza_Duplicatas_Retorno(m_arquivo.banco, m_pagos);
            m_resultado.naoBaixados = Liquidacoes_Sem_Baixa(m_arquivo.banco, m_arquivo.linhas);
        }
        QList<BaixaDoRegistro> baixas;
        QHash<qint64, QDate> tomadas;
        for (qsizetype i = 0; i < m_pagos.size(); ++i) {
            const LinhaRetorno& r = m_pagos.at(i);
            if (std::optional<PagoNaoBaixado> p = Motivo_Pago_Nao_Baixado(r, locais.at(i))) {
                // Settled by this very record when the file was read before: its money is booked already.
                if (p->motivo == MotivoNaoBaixado::JaQuitado && Baixada_Pelo_Registro(r, *locais.at(i).duplicata))
                    ++m_resultado.jaBaixadas;
                else
                    m_resultado.naoBaixados << *p;
                continue;
            }
            const DuplicataRetorno& d = *locais.at(i).duplicata;
            if (tomadas.contains(d.ordem)) {
                m_resultado.naoBaixados << PagoNaoBaixado { r, MotivoNaoBaixado::JaQuitado, tomadas.value(d.ordem),
                    d.numero, {}, {} };
                continue;
            }
            tomadas.insert(d.ordem, r.dataCredito);
            baixas << baixaDe(i, r, d);
        }
        return baixas;
    }

    // The receivable settled as the record pays it, only while it is open and of the value its amounts were worked out
    // from: one whose value a return changed meanwhile is worked out again on the value stored. False when it is no
    // longer open.
    bool quitar(QSqlQuery& quita, BaixaDoRegistro& b, const LinhaRetorno& r, TDescTransacao& t) const
    {
        for (int tentativa = 0; tentativa < kTentativasValor; ++tentativa) {
            if (Altera_Se_Na_Situacao(quita,
                    { r.dataCredito, QVariant::fromValue(r.valorPago), kFormaPagamentoRetorno,
                        QVariant::fromValue(b.descontos), QVariant::fromValue(b.acrescimos),
                        b.movimento > 0 ? QVariant(b.movimento) : QVariant(QMetaType(QMetaType::LongLong)),
                        r.registroBaixa, b.duplicata.ordem, QVariant::fromValue(b.duplicata.valor) },
                    t)
                == 1)
                return true;
            const TransacaoEmUso emUso(t);
            QSqlQuery q = Executa_Select(QStringLiteral("SELECT COALESCE(VALOR, 0) FROM DUP_REC WHERE ORDEM = ? AND "
                                                        "COALESCE(SITUACAO, 'A') = 'A'"),
                { b.duplicata.ordem });
            if (!q.next())
                return false;
            DuplicataRetorno atual = b.duplicata;
            atual.valor = decimalDoCampo(q, 0);
            const qint64 movimento = b.movimento;
            b = baixaDe(b.registro, r, atual);
            b.movimento = movimento;
        }
        throw Erro(QStringLiteral("O documento ") + b.duplicata.numero
            + QStringLiteral(" muda de valor em outra estação enquanto o retorno é baixado."));
    }

    // A receivable settled, split or deleted at another workstation since it was read, told as it stands now.
    static PagoNaoBaixado mudouEmOutraEstacao(const LinhaRetorno& r, const DuplicataRetorno& d, TDescTransacao& t)
    {
        const TransacaoEmUso emUso(t);
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT DATA_PAGAMENTO FROM DUP_REC WHERE ORDEM = ?"), { d.ordem });
        if (!q.next())
            return { r, MotivoNaoBaixado::NaoEncontrado, {}, {}, {}, {} };
        return { r, MotivoNaoBaixado::JaQuitado, q.value(0).toDate(), d.numero, {}, {} };
    }

    // The accounts the credits go to, each looked up once.
    void confereContas(const QList<BaixaDoRegistro>& baixas, TDescTransacao& t)
    {
        QSet<QString> vistas;
        const TransacaoEmUso emUso(t);
        for (const BaixaDoRegistro& b : baixas) {
            const QString& conta = m_pagos.at(b.registro).contaCorrente;
            if (vistas.contains(conta))
                continue;
            if (!Executa_Select(QStringLiteral("SELECT 1 FROM CTA_BAN WHERE NUMERO_CONTA = ?"), { conta }).next())
                throw ContaNaoEncontrada(conta);
            vistas.insert(conta);
        }
    }

    // The credits' keys in their ledger order (account, credit date, the file's order): each row is then written
    // with its balance once.
    void reservaChaves(QList<BaixaDoRegistro>& baixas)
    {
        QList<qsizetype> ordem(baixas.size());
        std::iota(ordem.begin(), ordem.end(), 0);
        std::stable_sort(ordem.begin(), ordem.end(), [&](qsizetype a, qsizetype b) {
            const LinhaRetorno& x = m_pagos.at(baixas.at(a).registro);
            const LinhaRetorno& y = m_pagos.at(baixas.at(b).registro);
            return std::tie(x.contaCorrente, x.dataCredito) < std::tie(y.contaCorrente, y.dataCredito);
        });
        // A record that paid nothing (its discount and rebate cover the slip) brings no money: no credit of 0,00.
        ordem.removeIf([&](qsizetype k) { return m_pagos.at(baixas.at(k).registro).valorPago.isZero(); });
        const QList<qint64> chaves = Reserva_Chaves_Movimento(int(ordem.size()));
        for (qsizetype k = 0; k < ordem.size(); ++k)
            baixas[ordem.at(k)].movimento = chaves.at(k);
    }

    // A partial payment: the rest owed as a balance receivable, linked from the settled one.
    void geraDiferenca(const BaixaDoRegistro& b, TDescTransacao& t)
    {
        m_etapa = { QStringLiteral("Erro ao lançar documento ref. diferença a receber"),
            QStringLiteral("ERRO GERAR DOC. DIFERENÇA") };
        const std::optional<DuplicataReceber> origem = Le_Duplicata_Receber(b.duplicata.ordem);
        if (!origem)
            throw DuplicataJaBaixada(b.duplicata.numero);
        const DiferencaDaBaixa diferenca = Gera_Diferenca_Da_Baixa(*origem, b.saldo, b.duplicata.vencimento, t);
        Executa_SQL_Comando(QStringLiteral("UPDATE DUP_REC SET DIF_GERADA = ?, ORDEM_DIF_GERADA = ? WHERE ORDEM = ?"),
            t, { diferenca.difGerada, diferenca.ordem, b.duplicata.ordem });
        m_resultado.diferencas << diferenca.numero + QStringLiteral(" - R$ ") + textoValor(b.saldo)
                + QStringLiteral(" (") + b.duplicata.numero + QStringLiteral(")");
    }

    const ArquivoRetorno& m_arquivo;
    const QList<LinhaRetorno>& m_pagos;
    int m_filial = 0;
    Etapa& m_etapa;
    ResultadoBaixaRetorno m_resultado;
};

} // namespace

ResultadoBaixaRetorno Baixa_Arquivo_Retorno(int filial)
{
    const QString arquivo = Escolhe_Arquivo({ QStringLiteral("Selecionar arquivo retorno do banco"), {},
        QStringLiteral("*.RET (Retorno do banco)|*.RET"), {} });
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile())
        return {};
    return Processa_Arquivo_Retorno(filial, arquivo);
}

ResultadoBaixaRetorno Processa_Arquivo_Retorno(int filial, const QString& caminho)
{
    ResultadoBaixaRetorno resultado;
    if (ExibeMsg(QStringLiteral("Deseja realmente baixar documentos |pagos do arquivo retorno do banco?"),
            QStringLiteral("BAIXAR DUPLICATA"), MsgPergunta)
        != RespSim)
        return resultado;
    ArquivoRetorno arquivo;
    try {
        arquivo = Le_Arquivo_Retorno(caminho);
    } catch (const ErroArquivoRetorno& erro) {
        ExibeMsg(erro.mensagem(), kTituloArquivo, MsgErro);
        return resultado;
    }
    if (!confereCampos(arquivo))
        return resultado;
    QList<LinhaRetorno> pagos;
    QStringList contas;
    for (const LinhaRetorno& r : std::as_const(arquivo.linhas)) {
        if (r.ocorrencia == kOcorrenciaLiquidacao) {
            pagos << r;
            contas << r.contaCorrente;
        }
    }
    if (!confereContaPlano(pagos))
        return resultado;
    if (!Verifica_Acesso(QStringLiteral("DPR_BX"), true) || !Verifica_Acesso(QStringLiteral("MBC_CONS"), true))
        return resultado;

    Etapa etapa;
    ExecucaoRetorno execucao(arquivo, pagos, filial, etapa);
    try {
        Com_Contas_Travadas(contas, [&](TDescTransacao& t) { resultado = execucao.executar(t); });
    } catch (const AbortoSilencioso&) {
        return {};
    } catch (const ContaNaoEncontrada& erro) {
        ExibeMsg(erro.mensagem(), QStringLiteral("ERRO NR. CONTA"), MsgErro);
        return {};
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QLatin1Char('|') + etapa.linha, etapa.titulo, MsgErro);
        return {};
    }
    resultado.concluida = true;
    ExibeMsg(mensagemFinal(resultado, caminho), QStringLiteral("DUPLICATA(S) BAIXADA(S)"),
        resultado.naoBaixados.isEmpty() ? MsgInformacao : MsgAviso);
    return resultado;
}

} // namespace pellurix::retorno
