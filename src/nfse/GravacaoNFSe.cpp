#include "nfse/CaixaDaNFSe.h"
#include "nfse/DocumentoPendenteNFSe.h"
#include "nfse/NFSe.h"
#include "nfse/ParceiroSalao.h"
#include "nfse/TextosNFSe.h"
#include "platform/Relogio.h"
#include "sales/orders/gravacao/DuplicatasPedido.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/vendas/NotasDaVenda.h"
#include "shared/vendas/Numeracao.h"

#include <QSqlQuery>
#include <QVariant>

namespace pellurix::nfse {

namespace {

QVariant dinheiro(const Decimal& valor)
{
    return QVariant::fromValue(valor);
}

QVariant dataOuNula(const QDate& data)
{
    return data.isValid() ? QVariant(data) : QVariant(QMetaType(QMetaType::QDate));
}

QVariant inteiroNulo()
{
    return QVariant(QMetaType(QMetaType::Int));
}

QVariant textoNulo()
{
    return QVariant(QMetaType(QMetaType::QString));
}

// The typed code, or 1 (the "none" employee or service) when nothing was typed.
int codigoOuUm(const QString& codigo)
{
    const int numero = codigo.trimmed().toInt();
    return numero > 0 ? numero : 1;
}

bool naturezaGeraReceber(const QString& natureza)
{
    static const QStringList naturezas { QStringLiteral("BOLETO"), QStringLiteral("ACUMULATIVO"),
        QStringLiteral("PROMISSORIA"), QStringLiteral("CARNE") };
    return naturezas.contains(natureza.trimmed());
}

// "NFS01-5120-01/03"; a number already stored gets a counter on the key ("NFS01-51201-01/03" ...).
QString numeroReceberNFSe(const QString& natureza, int filial, int chave, int posicao, int linhas)
{
    const QString n = natureza.trimmed();
    const QString prefixo = n == QLatin1String("PROMISSORIA") ? QStringLiteral("NPS")
        : n == QLatin1String("CARNE")                         ? QStringLiteral("CNS")
                                                              : QStringLiteral("NFS");
    const auto montar = [&](const QString& chaveTexto) {
        return prefixo + doisDigitosNFSe(filial) + QLatin1Char('-') + chaveTexto + QLatin1Char('-')
            + doisDigitosNFSe(posicao) + QLatin1Char('/') + doisDigitosNFSe(linhas);
    };
    QString numero = montar(QString::number(chave));
    for (int contador = 1; !MostraCampo_Txt(
             QStringLiteral("DUP_REC"), QStringLiteral("NUMERO_DUPLIC"), numero, QStringLiteral("NUMERO_DUPLIC"))
                                .isEmpty();
         ++contador)
        numero = montar(QString::number(chave) + QString::number(contador));
    return numero;
}

// What the save writes that the screen does not hold as typed.
struct ContextoGravacaoNFSe {
    const RegistroNFSe& r;
    int chave = 0;
    QString ambiente; // "P" or "H"
    Decimal deducoes; // the deduction stored (the partner's share in the salon case)
    QVariant numeroRps; // the RPS the municipality refused: the corrected document is sent again with it
    QString recusaRps; // the municipality's code of that refusal, kept with it
    QVariant origemDoc; // the number of the service order the document bills, null for a service of its own
    QString turno; // the register shift its money counts in
};

// The salon partner's share replaces the typed deduction when the branch deducts it at saving.
Decimal deducoesAGravar(const RegistroNFSe& r)
{
    if (!parceiroSalaoNFSe(r.tecnico))
        return r.deducoes;
    const Decimal cota = NFSe::Valor_Cota_Parceiro(r.tecnico, r.valorServicos - r.descontoIncondicionado);
    if (cota > Decimal()
        && Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("NFSE_DEDUZIR_COTA_PARCEIRO"), false).trimmed()
            == QLatin1String("0"))
        return Arredonda_Duas_Casas(cota);
    return r.deducoes;
}

Decimal totalDescontos(const RegistroNFSe& r)
{
    return r.descontoCondicionado + r.descontoIncondicionado;
}

void inserirCabecalho(const ContextoGravacaoNFSe& c, TDescTransacao& transacao)
{
    const RegistroNFSe& r = c.r;
    InsereRegisto(QStringLiteral("VEN_BASIC"),
        { QStringLiteral("CHAVE_TABELA"), QStringLiteral("RECEBIDO"), QStringLiteral("VENDA"),
            QStringLiteral("CANCELADO"), QStringLiteral("TIPO_DOC"), QStringLiteral("DATA_EMISSAO"),
            QStringLiteral("NR_NF"), QStringLiteral("SERIE_NF"), QStringLiteral("DESCONTO_PERCENT"),
            QStringLiteral("DESCONTO_VALOR"), QStringLiteral("FRETE"), QStringLiteral("CODIGO_CLIENTE"),
            QStringLiteral("CODIGO_VENDEDOR"), QStringLiteral("VR_TOTAL_LIQUIDO"), QStringLiteral("STATUS"),
            QStringLiteral("HORA"), QStringLiteral("FILIAL"), QStringLiteral("ANDA_OS"), QStringLiteral("LOCAL_OS"),
            QStringLiteral("DF"), QStringLiteral("NR_PED_ORC_OS"), QStringLiteral("FILIAL_ESTOQUE"),
            QStringLiteral("DESCONTO_TOTAL_VR"), QStringLiteral("ORIGEM_DOC"), QStringLiteral("ORIGEM_TIPO_DOC"),
            QStringLiteral("DATA_FECHAMENTO"), QStringLiteral("TURNO") },
        { c.chave, QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("NFS"),
            dataOuNula(r.dataRps), inteiroNulo(), r.serie.trimmed().toInt(), 0, dinheiro(totalDescontos(r)), 0,
            r.codigoCliente, codigoOuUm(r.tecnico), dinheiro(r.valorLiquido), QStringLiteral("F"),
            plataforma::agora().time(), r.filial, 1, QStringLiteral("I"), QStringLiteral("S"),
            QStringLiteral("NFS") + doisDigitosNFSe(r.filial) + QLatin1Char('-') + QString::number(c.chave), r.filial,
            dinheiro(totalDescontos(r)), c.origemDoc.isNull() ? textoNulo() : c.origemDoc,
            c.origemDoc.isNull() ? textoNulo() : QVariant(QStringLiteral("OS")), dataOuNula(r.dataRps), c.turno },
        transacao);
    const bool semTecnico = r.tecnico.trimmed().toInt() <= 0;
    InsereRegisto(QStringLiteral("VEN_SERV"),
        { QStringLiteral("CHAVE_TABELA"), QStringLiteral("ORDEM"), QStringLiteral("CODIGO_PRODUTO"),
            QStringLiteral("CODIGO_SERVICO"), QStringLiteral("DESCRICAO"), QStringLiteral("QTDE"),
            QStringLiteral("VALOR_UNITARIO"), QStringLiteral("TIPO_ITEM"), QStringLiteral("ORDEM_ITEM"),
            QStringLiteral("TECNICO") },
        { c.chave, 1, QStringLiteral("000000001.98"), codigoOuUm(r.codigoServico), r.descricao.left(90), 1,
            dinheiro(r.valorServicos), QStringLiteral("S"), 1,
            semTecnico ? inteiroNulo() : QVariant(r.tecnico.trimmed().toInt()) },
        transacao);
}

// The receivables' client: the one registered with the taker's document, else the screen's, else 1.
int clienteReceber(const RegistroNFSe& r)
{
    const int registrado = MostraCampo_Num(
        QStringLiteral("CLIENTES"), QStringLiteral("CGC_CPF"), r.tomadorCpfCnpj, QStringLiteral("CODIGO_CLIENTE"))
                               .toInt();
    if (registrado > 0)
        return registrado;
    return r.codigoCliente >= 1 ? r.codigoCliente : 1;
}

void inserirReceber(const ContextoGravacaoNFSe& c, const LinhaPlanoNFSe& linha, const QString& natureza, int posicao,
    TDescTransacao& transacao)
{
    const RegistroNFSe& r = c.r;
    const bool faturar = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("NFSE_FATURAR"), false).trimmed()
        == QLatin1String("S");
    const QString menorForma = MostraCampo_Min(QStringLiteral("FORMA_PG_DUPREC"), QStringLiteral("CODIGO")).trimmed();
    const int linhas = int(r.planos.size());
    InsereRegisto(QStringLiteral("DUP_REC"), Colunas_DupRec_Venda(),
        { Proxima_Ordem_DupRec(1), c.chave, clienteReceber(r),
            numeroReceberNFSe(natureza, r.filial, c.chave, posicao, linhas), dinheiro(Arredonda_Casas(2, linha.valor)),
            dataOuNula(r.dataRps), dataOuNula(linha.vencimento), faturar ? QString::number(c.chave) : QString(),
            doisDigitosNFSe(posicao) + QLatin1Char('/') + doisDigitosNFSe(linhas), dataOuNula({}), 0,
            r.tomadorRazaoSocial.left(40), menorForma.isEmpty() ? inteiroNulo() : QVariant(menorForma.toInt()),
            r.filial, QStringLiteral("999"), QStringLiteral("A"), QStringLiteral("N"), dinheiro(r.valorLiquido),
            inteiroNulo(), faturar ? QStringLiteral("S") : QStringLiteral("N"), linha.codigoPlano.trimmed().toInt() },
        transacao);
}

void gravarPlanos(const ContextoGravacaoNFSe& c, TDescTransacao& transacao)
{
    const RegistroNFSe& r = c.r;
    // A settled receivable is money already received: it stays, and the plan then makes no new ones.
    // Only open receivables give way to a changed plan.
    if (r.alterando && r.planosAlterados)
        ExcluiRegistro(QStringLiteral("DUP_REC"),
            Condicao(QStringLiteral("WHERE CHAVE_TABELA_VENDA = ? AND COALESCE(SITUACAO, 'A') <> 'Q'"), { c.chave }),
            transacao);
    const bool existeQuitada = !Consulta_Valor_SQL(QStringLiteral("SELECT FIRST 1 1 FROM DUP_REC WHERE "
                                                                  "CHAVE_TABELA_VENDA = ? AND SITUACAO = 'Q'"),
        { c.chave })
                                    .toString()
                                    .isEmpty();
    // A note of a service order makes none: the order's receivables are the money of the service.
    const bool geraReceber = !existeQuitada && (!r.alterando || r.planosAlterados) && c.origemDoc.isNull();
    int posicao = 0;
    for (const LinhaPlanoNFSe& linha : r.planos) {
        ++posicao;
        InsereRegisto(QStringLiteral("VEN_PLANO"),
            { QStringLiteral("CHAVE_TABELA"), QStringLiteral("ORDEM"), QStringLiteral("CODIGO_PLANO"),
                QStringLiteral("VENCIMENTO"), QStringLiteral("VALOR"), QStringLiteral("VR_LIQ_PECAS"),
                QStringLiteral("VR_LIQ_SERV"), QStringLiteral("VR_PRODUTO_GENERICO") },
            { c.chave, posicao, linha.codigoPlano.trimmed().toInt(), dataOuNula(linha.vencimento),
                dinheiro(linha.valor), 0, dinheiro(linha.valor), 0 },
            transacao);
        const QString natureza = MostraCampo_Txt(QStringLiteral("PLANOS_PG"), QStringLiteral("CODIGO_PLANO"),
            QString::number(linha.codigoPlano.trimmed().toInt()), QStringLiteral("NATUREZA"));
        if (geraReceber && naturezaGeraReceber(natureza))
            inserirReceber(c, linha, natureza, posicao, transacao);
    }
}

void inserirRegistroNFSe(const ContextoGravacaoNFSe& c, TDescTransacao& transacao)
{
    const RegistroNFSe& r = c.r;
    InsereRegisto(QStringLiteral("VEN_NFS_T1"),
        { QStringLiteral("CHAVE_TABELA_T1C1"), QStringLiteral("DATA_RPS_T1C2"), QStringLiteral("NR_RPS_T1C3"),
            QStringLiteral("DATA_HORA_NF_T1C4"), QStringLiteral("NR_NF_T1C5"), QStringLiteral("SERIE_T1C6"),
            QStringLiteral("PREST_CPF_CNPJ_T1C7"), QStringLiteral("PREST_IM_T1C8"), QStringLiteral("SERV_VALOR_T1C9"),
            QStringLiteral("SERV_DESCRICAO_T1C10"), QStringLiteral("ISS_ALIQ_T1C11"), QStringLiteral("ISS_VALOR_T1C12"),
            QStringLiteral("ISS_RETIDO_T1C13"), QStringLiteral("ISS_RESPONSAVEL_T1C14"),
            QStringLiteral("SERV_CNAE_T1C15"), QStringLiteral("SERV_ITEM_LC_T1C16"),
            QStringLiteral("SERV_ATIVIDADE_MUN_T1C17"), QStringLiteral("SERV_DESC_COND_T1C18"),
            QStringLiteral("SERV_DESC_INCOND_T1C19"), QStringLiteral("SERV_DEDUCOES_BC_T1C20"),
            QStringLiteral("RET_PIS_T1C21"), QStringLiteral("RET_COFINS_T1C22"), QStringLiteral("RET_INSS_T1C23"),
            QStringLiteral("RET_IRRF_T1C24"), QStringLiteral("RET_CSLL_T1C25"), QStringLiteral("RET_ISSQN_T1C26"),
            QStringLiteral("RET_OUTRAS_T1C27"), QStringLiteral("RET_VL_TOT_TRIB_T1C28"),
            QStringLiteral("SERV_VALOR_LIQ_T1C29"), QStringLiteral("TOMAD_CPF_CNPJ_T1C30"),
            QStringLiteral("TOMAD_IM_T1C31"), QStringLiteral("TOMAD_RAZAO_T1C32"),
            QStringLiteral("TOMAD_ENDERECO_T1C33"), QStringLiteral("TOMAD_NUMERO_T1C34"),
            QStringLiteral("TOMAD_COMPLEMENTO_T1C35"), QStringLiteral("TOMAD_BAIRRO_T1C36"),
            QStringLiteral("TOMAD_COD_MUN_T1C37"), QStringLiteral("TOMAD_CEP_T1C38"), QStringLiteral("TOMAD_UF_T1C39"),
            QStringLiteral("TOMAD_COD_PAIS_T1C40"), QStringLiteral("TOMAD_FONE_T1C41"),
            QStringLiteral("TOMAD_EMAIL_T1C42"), QStringLiteral("FILIAL_T1C45"), QStringLiteral("SERV_NBS_T1C46"),
            QStringLiteral("SERV_TEC_T1C54"), QStringLiteral("SERV_INF_CPL_T1C55"), QStringLiteral("AMBIENTE_T1C56"),
            QStringLiteral("DATA_COMPETENCIA_T1C57") },
        { c.chave, dataOuNula(r.dataRps), c.numeroRps.isNull() ? inteiroNulo() : c.numeroRps,
            QVariant(QMetaType(QMetaType::QDateTime)), inteiroNulo(), r.serie.trimmed().toInt(), r.prestadorCpfCnpj,
            r.prestadorInscricaoMunicipal, dinheiro(r.valorServicos), r.descricao, dinheiro(r.aliquotaIss),
            dinheiro(r.valorIss), r.issRetido ? QStringLiteral("S") : QStringLiteral("N"),
            r.responsavelRetencao.trimmed().left(1), r.cnae, r.itemListaServico, r.codigoTributacaoMunicipio,
            dinheiro(r.descontoCondicionado), dinheiro(r.descontoIncondicionado), dinheiro(c.deducoes),
            dinheiro(r.retencaoPis), dinheiro(r.retencaoCofins), dinheiro(r.retencaoInss), dinheiro(r.retencaoIrrf),
            dinheiro(r.retencaoCsll), dinheiro(r.retencaoIssqn), dinheiro(r.outrasRetencoes),
            dinheiro(r.totalRetencoes), dinheiro(r.valorLiquido), r.tomadorCpfCnpj, r.tomadorInscricaoMunicipal,
            r.tomadorRazaoSocial, r.tomadorEndereco, r.tomadorNumero, r.tomadorComplemento, r.tomadorBairro,
            r.tomadorCodigoMunicipio, somenteDigitosNFSe(r.tomadorCep), r.tomadorUf, QStringLiteral("1058"),
            r.tomadorTelefone.left(20), r.tomadorEmail.left(80), r.filial, r.codigoNbs, codigoOuUm(r.tecnico),
            r.informacoesComplementares, c.ambiente, dataOuNula(r.dataCompetencia) },
        transacao);
}

// The service order a stored document was made from (0: none): saved again, it still bills that order.
int ordemGuardada(int chave)
{
    return Consulta_Valor_SQL(QStringLiteral("SELECT O.CHAVE_TABELA FROM VEN_BASIC N JOIN VEN_BASIC O ON "
                                             "O.NR_PED_ORC_OS = N.ORIGEM_DOC AND O.TIPO_DOC = 'OS' AND O.FILIAL = "
                                             "N.FILIAL WHERE N.CHAVE_TABELA = ? AND N.ORIGEM_TIPO_DOC = 'OS'"),
        { chave })
        .toInt();
}

// The order's door: it must stand (not cancelled) and have no other live NFS-e; its header stays locked until the
// document is stored, so two workstations billing one order at once give it one note.
QVariant origemDaOrdem(int chaveOS, int chaveNota, TDescTransacao& transacao)
{
    if (chaveOS <= 0)
        return {};
    const VendaGuardada os
        = Trava_Venda_Para_Nota(transacao, chaveOS, NotaAFazer { FamiliaNota::Servicos, chaveNota, {} });
    if (os.tipo != QLatin1String("OS"))
        throw VendaRecusada(
            QStringLiteral("O documento %1 não é uma O.S.: a NFS-e não será feita dele.").arg(os.numero));
    // Reopened since the screen took it: its services may still change, so it is billed once closed again.
    if (os.estado == EstadoVenda::Aberta)
        throw VendaRecusada(QStringLiteral("A O.S. %1 foi re-aberta: feche-a antes de emitir a NFS-e dos seus "
                                           "serviços. Nada foi gravado.")
                                .arg(os.numero));
    return os.numero;
}

// What the screen's document changes of the stored one that the municipality sees: its value, deductions, ISS and
// net value, its description, its taker.
QStringList mudancasDoEnviado(const RegistroNFSe& r, QSqlQuery& guardado)
{
    QStringList mudancas;
    const auto valor = [&](int coluna, const Decimal& tela, const char* nome) {
        if (decimalDoCampo(guardado, coluna) != tela)
            mudancas << QString::fromUtf8(nome);
    };
    valor(2, r.valorServicos, "valor dos serviços");
    valor(3, r.descontoIncondicionado, "desconto incondicionado");
    valor(4, r.descontoCondicionado, "desconto condicionado");
    valor(5, r.aliquotaIss, "alíquota do ISS");
    valor(6, r.valorLiquido, "valor líquido");
    if (textoDoCampo(guardado, 7).trimmed() != r.descricao.trimmed())
        mudancas << QStringLiteral("descrição do serviço");
    if (somenteDigitosNFSe(textoDoCampo(guardado, 8)) != somenteDigitosNFSe(r.tomadorCpfCnpj))
        mudancas << QStringLiteral("tomador");
    if ((textoDoCampo(guardado, 9).trimmed() == QLatin1String("S")) != r.issRetido)
        mudancas << QStringLiteral("retenção do ISS");
    return mudancas;
}

// The stored document taken by its row, inside the save's unit: one deleted, validated or cancelled meanwhile is not
// written again, and one whose RPS left for the municipality with no answer read may already be an NFS-e of the data
// it was sent with: saved again unchanged, nothing is written (its send consults that RPS first); changed, it is
// refused until the municipality has been asked. One whose RPS the municipality read and refused is corrected freely
// and keeps that RPS (`numeroRps`). False when nothing is to be written.
bool exigeDocumentoAlteravel(const RegistroNFSe& r, int chave, QVariant& numeroRps, QString& recusa)
{
    QSqlQuery q = Trava_Documento_Pendente_NFSe(chave,
        QStringLiteral("NR_RPS_T1C3, SERV_VALOR_T1C9, SERV_DESC_INCOND_T1C19, SERV_DESC_COND_T1C18, ISS_ALIQ_T1C11, "
                       "SERV_VALOR_LIQ_T1C29, SERV_DESCRICAO_T1C10, TOMAD_CPF_CNPJ_T1C30, ISS_RETIDO_T1C13, "
                       "CSTAT_T1C43"),
        QStringLiteral("Nada foi gravado."));
    const qint64 rps = q.value(1).toLongLong();
    if (rps <= 0)
        return true;
    recusa = textoDoCampo(q, 10).trimmed();
    if (!recusa.isEmpty()) {
        numeroRps = rps;
        return true;
    }
    const QStringList mudancas = mudancasDoEnviado(r, q);
    if (mudancas.isEmpty())
        return false;
    throw Erro(
        QStringLiteral("O RPS %1 deste documento já foi enviado à prefeitura e pode já ser uma NFS-e com os dados "
                       "com que foi enviado.|O documento não pode ser alterado (%2) antes de a prefeitura ser "
                       "consultada: use o botão Consultar. Se a NFS-e foi emitida, cancele-a e faça outra; se "
                       "não foi, envie o documento como está ou exclua o RPS.|Nada foi gravado.")
            .arg(rps)
            .arg(mudancas.join(QStringLiteral(", "))));
}

void excluirDocumento(int chave, TDescTransacao& transacao)
{
    ExcluiRegistro(
        QStringLiteral("VEN_NFS_T1"), Condicao(QStringLiteral("where CHAVE_TABELA_T1C1 = ?"), { chave }), transacao);
    for (const char* tabela : { "VEN_SERV", "VEN_PLANO", "VEN_BASIC" })
        ExcluiRegistro(
            QString::fromLatin1(tabela), Condicao(QStringLiteral("where CHAVE_TABELA = ?"), { chave }), transacao);
}

} // namespace

bool NFSe::Grava_NFSe(const RegistroNFSe& registro, int& chave, QString* erro)
{
    try {
        // A note of its own counts in a register day of its RPS date, chosen before the unit and taken by it.
        const int ordem = registro.chaveOrigem > 0 ? registro.chaveOrigem : (chave > 0 ? ordemGuardada(chave) : 0);
        std::optional<CaixaDaGravacaoNFSe> caixa = CaixaDaGravacaoNFSe {};
        if (ordem <= 0)
            caixa = Caixa_Da_Gravacao_NFSe(registro, chave, QString::number(codigoOuUm(registro.tecnico)));
        if (!caixa)
            return false;
        ContextoGravacaoNFSe c { registro, 0, {}, {}, {}, {}, {}, {} };
        c.ambiente = Letra_Ambiente(Ambiente_NFSe(QString::number(registro.filial)));
        c.deducoes = deducoesAGravar(registro);
        // A new key comes from the generator, so no other workstation is ever given it.
        if (chave > 0) {
            c.chave = chave;
        } else {
            c.chave = Nova_Chave_VenBasic();
            if (c.chave <= 0)
                throw AbortoSilencioso();
        }
        // Another workstation saving or sending the same document meanwhile: the unit runs again on what it left.
        Repete_Se_Conflito([&] {
            UnidadeDeTrabalho unidade(QStringLiteral("Grava_NFSe"));
            const TransacaoEmUso emUso(unidade);
            c.numeroRps = QVariant();
            c.recusaRps.clear();
            if (chave > 0 && !exigeDocumentoAlteravel(registro, c.chave, c.numeroRps, c.recusaRps))
                return;
            c.turno = Turno_Da_Gravacao_NFSe(*caixa, unidade);
            c.origemDoc = origemDaOrdem(ordem, c.chave, unidade);
            if (chave > 0)
                excluirDocumento(c.chave, unidade);
            inserirCabecalho(c, unidade);
            gravarPlanos(c, unidade);
            inserirRegistroNFSe(c, unidade);
            Grava_Situacao_Pendente(c.chave, unidade, c.recusaRps);
            unidade.commit();
        });
        chave = c.chave;
        return true;
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& falha) {
        const QString texto = textoDoErro(falha);
        ExibeMsg(QStringLiteral("Ocorreu um erro ao gravar os dados da NFS-e.||") + texto,
            QStringLiteral("Erro Gravação NFS-e"), MsgErro);
        if (erro)
            *erro = texto;
        return false;
    }
}

} // namespace pellurix::nfse
