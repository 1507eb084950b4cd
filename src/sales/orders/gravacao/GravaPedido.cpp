#include "sales/orders/gravacao/GravaPedido.h"

#include "platform/Caminhos.h"
#include "platform/Esperas.h"
#include "platform/Sistema.h"
#include "sales/orders/gravacao/AtualizaCliente.h"
#include "sales/orders/gravacao/CabecalhoPedido.h"
#include "sales/orders/gravacao/ComandosGravacao.h"
#include "sales/orders/gravacao/ContextoGravacao.h"
#include "sales/orders/gravacao/DetalhesPedido.h"
#include "sales/orders/gravacao/DuplicatasPedido.h"
#include "sales/orders/gravacao/EspelhoPedido.h"
#include "sales/orders/gravacao/EstoqueSuficiente.h"
#include "sales/orders/gravacao/NumeracaoPedido.h"
#include "sales/orders/gravacao/PassosGravacao.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/Estoque.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/logs/EstadoLogs.h"
#include "shared/logs/LogDiversos.h"
#include "shared/logs/LogPedOrc.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/sistema/AvisoAguarde.h"

#include <QFile>
#include <QHash>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <optional>

namespace pellurix {

namespace {
constexpr int kTentativasSemPerguntar = 10;
constexpr int kPausaEntreTentativasMs = 300;

QString config(const char* chave)
{
    return Le_Config_Silencioso(QStringLiteral("TXT"), QString::fromLatin1(chave), false).trimmed();
}

QString tresDigitos(int codigo)
{
    return QStringLiteral("%1").arg(codigo, 3, 10, QLatin1Char('0'));
}
} // namespace

namespace {
// The names FUNCIONA has for these codes, in one read; a code it lacks is not in the answer.
QHash<int, QString> nomesDosFuncionarios(QList<int> codigos)
{
    std::sort(codigos.begin(), codigos.end());
    codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());
    QStringList marcas;
    QVariantList valores;
    for (const int codigo : codigos) {
        marcas << QStringLiteral("?");
        valores << codigo;
    }
    Verifica_Reconexao();
    QSqlQuery consulta = Executa_Select(QStringLiteral("Select CODIGO, NOME From FUNCIONA Where CODIGO In (")
            + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
        valores);
    QHash<int, QString> nomes;
    while (consulta.next())
        nomes.insert(consulta.value(0).toInt(), textoDoCampo(consulta, 1));
    return nomes;
}

// An employee FUNCIONA lacks: the logged user's code, after a warning.
QString codigoDoUsuarioEmLugarDe(int codigo)
{
    const int usuario = sessao().iCodigoUsuario;
    ExibeMsg(QStringLiteral("Funcionário, Vendedor ou Entregador [") + QString::number(codigo)
            + QStringLiteral("] não cadastrado.|ou não está configurado como vendedor e/ou como entregador.|Será "
                             "assumido o código do usuário logado [")
            + QString::number(usuario) + QStringLiteral("]|"),
        QStringLiteral("MSG-18052017115942 - VENDEDOR / Entregador inválido"), MsgAviso);
    return tresDigitos(usuario);
}
} // namespace

namespace {
// Registers opened per operator (GERAL-CAIXAPOROPERADOR "S"), read once for the save.
bool caixaPorOperador()
{
    return config("GERAL-CAIXAPOROPERADOR") == QLatin1String("S");
}

} // namespace

bool quitacaoAVistaConfigurada(const PedidoParaGravar& p)
{
    return p.tipo == TipoPedido::Pedido && config("PEDIDO-AUTO_QUITAR_PEDIDOS_A_VISTA") == QLatin1String("S");
}

bool pagoAVista(const PedidoParaGravar& p)
{
    const Decimal imediato = p.vrDinheiro + p.vrCartaoDeb + p.vrPix + p.vrCartaoCred;
    return imediato - p.totalLiquido >= Decimal::fromUnidades(-2, 2);
}

bool direitosQuitacao()
{
    for (const char* direito : { "VDA_RECEB", "VDA_QUITAR", "PED_CRIAR" })
        if (!Verifica_Acesso(QString::fromLatin1(direito), true))
            return false;
    return true;
}

namespace {
// An order paid at once in cash, debit or credit card or PIX (within 2 cents) is stored settled, when the
// branch asks for it and the user holds the three rights (asked before the unit of work).
bool quitarAVista(const PedidoParaGravar& p)
{
    return quitacaoAVistaConfigurada(p) && pagoAVista(p) && direitosQuitacao();
}

} // namespace

bool estoqueSuficiente(const ContextoGravacao& c, qint64 chaveSalva)
{
    const PedidoParaGravar& p = c.pedido;
    // Automatic transfers of this save already brought what was missing.
    if (!c.pedido_() || !c.vendaSemEstoqueProibida || !p.transferenciasAFazer.isEmpty() || !p.transferencias.isEmpty())
        return true;
    const std::optional<FaltaEstoque> falta = Falta_Estoque_Pedido(p, chaveSalva);
    if (falta)
        ExibeMsg(falta->texto, falta->titulo, MsgErro);
    return !falta;
}

// A treasury day open alone does not take a sale: the sale counts in the shop floor's register.
std::optional<LancamentoNoCaixa> caixaDaVenda(const PedidoParaGravar& p, const QString& vendedor, bool porOperador)
{
    const QString operador = porOperador ? vendedor.trimmed() : QString();
    const QString departamento = porOperador ? QString() : QStringLiteral("LOJA");
    const bool controlado = RegrasCaixa::ler().dataCaixa != QLatin1String("N");
    const auto diaAberto = [&] { return Dia_Caixa_Aberto_Do_Turno(p.data, {}, operador, departamento); };
    // Under register control the open day is looked for first: one found is an open register under the check's
    // own filter (branch, date and, when numeric, the operator), so the check would read it again and say yes.
    if (controlado && (operador.isEmpty() || !valorOperador(operador).isNull()))
        if (const std::optional<DiaDeCaixa> dia = diaAberto())
            return LancamentoNoCaixa(*dia, true);
    const QString data = p.data.toString(QStringLiteral("dd/MM/yyyy"));
    const bool aberto = porOperador ? Verifica_Caixa_Aberto(data, QString(), false, operador)
                                    : Verifica_Caixa_Aberto(data, QStringLiteral("LOJA"), true, QString());
    if (!aberto)
        return std::nullopt;
    if (controlado && !porOperador) {
        if (const std::optional<DiaDeCaixa> dia = diaAberto())
            return LancamentoNoCaixa(*dia, true);
        ExibeMsg(QStringLiteral("Caixa da LOJA para ") + data + QStringLiteral(" não está aberto.|")
                + Texto_Onde_Abrir_Caixa(),
            QStringLiteral("ERRO CAIXA"), MsgAviso);
        return std::nullopt;
    }
    return LancamentoNoCaixa(p.data, true, operador);
}

namespace {
bool repete(const std::exception& erro)
{
    if (conflitoDeConcorrencia(erro) || chaveRepetida(erro))
        return true;
    const QString texto = textoDoErro(erro).toUpper();
    return texto.contains(QStringLiteral("PK_VEN_BASIC"))
        || (texto.contains(QStringLiteral("VIOLATION OF FOREIGN KEY")) && texto.contains(QStringLiteral("VEN_ORCA")));
}

} // namespace

FalhaGravacao falhaDoCommit(const QString& erro)
{
    const QString campo = erro.section(QLatin1Char('|'), 1, 1);
    if (erro.contains(QStringLiteral("ERRO_BANCO_CODIGO_BARRAS")))
        return { QStringLiteral("Você informou um código de barras no campo ") + campo
                + QStringLiteral(". Por favor, informe novamente.||A Transação será cancelada."),
            QStringLiteral("ERRO GRAVAR PRODUTO") };
    if (erro.contains(QStringLiteral("ERRO_BANCO_VALOR_INVALIDO")))
        return { QStringLiteral("Valor inválido para o campo ") + campo
                + QStringLiteral(". Por favor, informe novamente.||A Transação será cancelada."),
            QStringLiteral("ERRO GRAVAR PRODUTO") };
    return { QStringLiteral("Erro ao Commitar Pedido/Orçamento - MSG-21042015153147h: ||") + erro,
        QStringLiteral("ERRO") };
}

// A new transfer's STATUS is null: compared as written ("STATUS <> 'C'") no transfer would ever be
// linked, hence the COALESCE.
void vinculaTransferencias(const ContextoGravacao& c, TDescTransacao& transacao)
{
    for (const qint64 transferencia : c.pedido.transferencias + c.transferenciasFeitas)
        AlteraRegistro(c.tabela("18012022", QStringLiteral("TRF_BASIC")), QStringLiteral("CHAVE_VENDA"), c.chave,
            Condicao(QStringLiteral("where COALESCE(STATUS, '') <> 'C' AND CHAVE_TRANSF = ?"), { transferencia }),
            transacao);
}

namespace {
enum class Desfecho { Gravado, Repetir, Falhou, Aguardar, Desistiu };

// The number is drawn once nothing but the receivables can refuse the document any more, so a refused save
// (stock, items, payment lines) leaves no gap in the numbers users see.
void numerar(ContextoGravacao& c, TDescTransacao& transacao)
{
    c.numero = GeraProximoNumero_PedOrc(c.pedido.tipo, c.pedido.filial);
    AlteraRegistro(c.tabela("28042015220530", QStringLiteral("VEN_BASIC")), QStringLiteral("NR_PED_ORC_OS"), c.numero,
        Condicao(QStringLiteral("where CHAVE_TABELA = ?"), { c.chave }), transacao);
}

// One try: everything of the document in one unit of work, with the client's last purchase and the
// release of the lock, committed at the end or rolled back.
Desfecho tentar(ContextoGravacao& c, TravaGravacaoPedido& trava, const LancamentoNoCaixa& caixa,
    std::optional<FalhaGravacao>& falha)
{
    const QString origem = QStringLiteral("InserePed_Master() inicia uma transacao ref tabelas do PED/ORC ID "
                                          "01012018212102");
    try {
        UnidadeDeTrabalho unidade(origem);
        // This unit of work holds the workstation's row of the lock until it ends.
        if (trava.tomada() ? !trava.manterNa(unidade) : !trava.tomarNa(unidade))
            return Desfecho::Aguardar;
        const TransacaoEmUso emUso(unidade);
        try {
            // The sale's register day, held until the commit: a closing on another workstation waits for the
            // sale and counts it, or closed the day first and the sale is refused.
            c.turno = Turno_Do_Dia_Tomado(caixa.tomar(unidade));
            c.chave = GeraProximaChaveTab_NovoPed();
            c.numero.clear();
            c.custosItens.clear();
            c.complementosItens.clear();
            c.auditoriaItens.clear();
            InsereVenBasic(c, unidade);
            InsereVenOrca(c, unidade);
            c.transferenciasFeitas.clear();
            if (c.pedido_() && !c.pedido.transferenciasAFazer.isEmpty())
                c.transferenciasFeitas
                    = Grava_Transferencias(c.pedido.transferenciasAFazer, c.pedido.filialEstoque, unidade);
            inserePed_Itens(c, unidade);
            InserePed_Planos(c, unidade);
            InserePed_Grade(c, unidade);
            numerar(c, unidade);
            InserePed_Auditoria(c, unidade);
            if (c.pedido_())
                InserePed_Duplic(c, unidade, ReceberDoDocumento::ChaveNova);
            vinculaTransferencias(c, unidade);
            AtualizaUltimaCompra(c, unidade);
            trava.liberarNa(unidade);
            c.mostrar(QStringLiteral("- Vai commitar Pedido/Orcamento - MSG-21042015153147c"));
            c.log(QStringLiteral("24042017122005"), QStringLiteral("Vai Commitar"));
        } catch (const FalhaGravacao& f) {
            falha = f;
            return Desfecho::Falhou;
        } catch (const CaixaFechado& fechado) {
            falha = FalhaGravacao(fechado.mensagem(), QStringLiteral("ERRO CAIXA"));
            return Desfecho::Falhou;
        } catch (const ErroBanco& erro) {
            if (repete(erro))
                return Desfecho::Repetir;
            Largar_Conexao_Perdida(erro);
            falha = FalhaGravacao(
                QStringLiteral("Erro ao tentar gravar VEN_BASIC - MSG-22042017130834||") + textoDoErro(erro).trimmed(),
                QStringLiteral("ERRO AO GRAVAR VEN_BASIC"));
            return Desfecho::Falhou;
        }
        try {
            unidade.commit();
        } catch (const ErroBanco& erro) {
            if (repete(erro))
                return Desfecho::Repetir;
            Largar_Conexao_Perdida(erro);
            c.mostrar(QStringLiteral("- Erro ao tentar Commitar dados do Pedido/Orcamento- MSG-21042015153147g"));
            c.mostrar(QStringLiteral("  Erro : ") + textoDoErro(erro));
            falha = falhaDoCommit(textoDoErro(erro));
            return Desfecho::Falhou;
        }
        trava.liberada();
        c.log(QStringLiteral("24042017122031"), QStringLiteral("Commitou Pedido/Orcamento"));
        c.mostrar(QStringLiteral("- Commitou Pedido/Orcamento com sucesso - MSG-21042015153147d"));
        return Desfecho::Gravado;
    } catch (const AbortoSilencioso&) {
        return Desfecho::Falhou; // the user gave up starting the transaction
    } catch (const std::exception& erro) {
        Largar_Conexao_Perdida(erro);
        falha = FalhaGravacao(
            QStringLiteral("Erro ao tentar gravar o documento - MSG-22042017130834||") + textoDoErro(erro),
            QStringLiteral("ERRO"));
        return Desfecho::Falhou;
    }
}

// A try once the lock is this workstation's: waiting for it (no unit of work open) as often as another
// workstation takes it first.
Desfecho tentarNaVez(ContextoGravacao& c, TravaGravacaoPedido& trava, const LancamentoNoCaixa& caixa,
    std::optional<FalhaGravacao>& falha)
{
    for (;;) {
        if (!trava.tomada() && !aguardarTrava(trava, c))
            return Desfecho::Desistiu;
        c.hora = DataHora_Servidor().time();
        const Desfecho desfecho = tentar(c, trava, caixa, falha);
        if (desfecho != Desfecho::Aguardar)
            return desfecho;
    }
}
} // namespace

void liberarTrava(TravaGravacaoPedido& trava, const ContextoGravacao& c)
{
    try {
        trava.liberar();
    } catch (const std::exception& erro) {
        c.log(QStringLiteral("20042017112051"), QStringLiteral("Erro liberando FLAGS: ") + textoDoErro(erro));
    }
}

bool continuarAguardandoTrava(const QString& detentor)
{
    fecharAvisoAguarde();
    return ExibeMsg(detentor
                   + QStringLiteral("||Outro computador está gravando um documento e ainda não terminou."
                                    "|Continuar aguardando ?||Não: este documento não será gravado agora."
                                    "#*DEFAULT=SIM*#"),
               QStringLiteral("AGUARDANDO GRAVAÇÃO"), MsgPergunta)
        != RespNao;
}

bool aguardarTrava(TravaGravacaoPedido& trava, const ContextoGravacao& c)
{
    const bool vez = trava.aguardarVez();
    fecharAvisoAguarde();
    if (!vez)
        c.log(QStringLiteral("22042017102204"), QStringLiteral("Desistiu de aguardar a trava de gravacao"));
    return vez;
}

namespace {
bool continuarTentando()
{
    return ExibeMsg(QStringLiteral("Continuar tentando gravar a venda ? (RECOMENDADO=SIM)||Pergunto por que é a "
                                   "décima tentativa.|MSG-19042017202906|#*DEFAULT=SIM*#"),
               QStringLiteral("TENTAR GRAVAR VENDA"), MsgPergunta)
        != RespNao;
}
} // namespace

void PreparaContextoGravacao(ContextoGravacao& c)
{
    const PedidoParaGravar& pedido = c.pedido;
    c.sigla = siglaTipo(pedido.tipo);
    if (!estadoLogs().sArquivoLogAtual.isEmpty() && c.logFixado.ligado())
        c.prefixoLog = QStringLiteral("ARQ_LOG=") + estadoLogs().sArquivoLogAtual;
    c.colunaEstoque = QStringLiteral("ESTOQUE_ATUAL_FILIAL") + QString::number(pedido.filialEstoque);
    exigirNomeSql(c.colunaEstoque);
    c.baixarEstoque = Le_Config_Silencioso(QStringLiteral("NUM"), QStringLiteral("Pedido-Bx_Estoque_Pedido"), false)
        == QLatin1String("S");
    c.vendaSemEstoqueProibida = config("GERAL-PERMITIR_VENDER_SEM_TER_NO_ESTOQUE") == QLatin1String("N");
    c.proibirEstoqueNegativo
        = c.vendaSemEstoqueProibida && !QFile::exists(QStringLiteral("permitir_estoque_negativo.txt"));
    c.produtoGorjeta = Produto_Gorjeta_Garcom();
    c.faturado = config("Pedido-Faturar_Dcto_Emitido") == QLatin1String("S");
    c.nuncaGerarReceber = config("Geral-NuncaGerarContasReceber") == QLatin1String("S");
    c.custoMedio = Le_Config_Silencioso(QStringLiteral("NUM"), QStringLiteral("Produtos-CustoLucroVenda"), false)
        == QLatin1String("1");
}

TravaGravacaoPedido travaDaGravacao(const OpcoesGravacaoPedido& opcoes)
{
    return travaDaGravacao(opcoes, TextoDetentorTrava(sessao().iCodigoUsuario));
}

TravaGravacaoPedido travaDaGravacao(const OpcoesGravacaoPedido& opcoes, const QString& detentor)
{
    return TravaGravacaoPedido(detentor, opcoes.tempos,
        opcoes.avisoTrava ? opcoes.avisoTrava : TravaGravacaoPedido::Aviso(mostrarAvisoAguarde),
        opcoes.continuarAguardando ? opcoes.continuarAguardando
                                   : TravaGravacaoPedido::Continuar(continuarAguardandoTrava));
}

ResultadoGravacaoPedido gravacaoProtegida(const std::function<ResultadoGravacaoPedido()>& gravar)
{
    try {
        return gravar();
    } catch (const AbortoSilencioso&) {
        return {};
    } catch (const std::exception& erro) {
        // The lock, the settings or the connection failed outside a try: every unit of work of the save
        // is closed by now (each rolls back as it goes). The document stays on screen, not saved.
        fecharAvisoAguarde();
        Largar_Conexao_Perdida(erro);
        Grava_Log_Diversos(QStringLiteral("Erro gravando documento"), textoDoErro(erro));
        ExibeMsg(QStringLiteral("Erro ao tentar gravar o documento - MSG-22042017130834||") + textoDoErro(erro)
                + QStringLiteral("||Documento NÃO gravado."),
            QStringLiteral("ERRO"), MsgErro);
        return {};
    }
}

namespace {
ResultadoGravacaoPedido inserir(const PedidoParaGravar& pedido, const OpcoesGravacaoPedido& opcoes)
{
    ResultadoGravacaoPedido resultado;
    ContextoGravacao c(pedido);
    c.andamento = opcoes.andamento;
    PreparaContextoGravacao(c);

    // Everything that may ask the user is asked here, before the lock and the unit of work. The salesperson,
    // the delivery person and the logged user (the lock holder's name) are one read of FUNCIONA.
    const int usuario = sessao().iCodigoUsuario;
    const QHash<int, QString> funcionarios = nomesDosFuncionarios({ pedido.vendedor, pedido.entregador, usuario });
    const auto codigoGravado = [&](int codigo) {
        return funcionarios.contains(codigo) ? tresDigitos(codigo) : codigoDoUsuarioEmLugarDe(codigo);
    };
    c.codigoVendedor = codigoGravado(pedido.vendedor);
    c.codigoEntregador = codigoGravado(pedido.entregador);
    if (!estoqueSuficiente(c, 0))
        return resultado;
    // The register check, the day and shift found now and the day taken in the unit of work all work under
    // the same till's rules, read once.
    const RegrasCaixaFixadas regrasCaixa;
    const bool porOperador = caixaPorOperador();
    const std::optional<LancamentoNoCaixa> caixa = caixaDaVenda(pedido, c.codigoVendedor, porOperador);
    if (!caixa)
        return resultado;
    c.mostrar(QStringLiteral("- Caixa do dia conferido"));
    c.quitarAVista = quitarAVista(pedido);

    Grava_Log_Transacao({}, QStringLiteral("INIX_INIX"));
    TravaGravacaoPedido trava = travaDaGravacao(opcoes, TextoDetentorTrava(usuario, funcionarios.value(usuario)));
    c.log(QStringLiteral("17042017214405"), QStringLiteral("Inicio Gravacao dos dados I_nserePed_Master()"));
    c.mostrar(QStringLiteral("- Inicio Gravação dos dados InserePed_Master()- MSG-17042017214406"));

    std::optional<FalhaGravacao> falha;
    for (int tentativa = 1;; ++tentativa) {
        resultado.tentativas = tentativa;
        if (tentativa > 1) {
            // After a clash the other workstation's document needs a moment to be committed.
            {
                const plataforma::Esperando espera(plataforma::Espera::Trava);
                QThread::msleep(kPausaEntreTentativasMs);
            }
            if ((tentativa - 1) % kTentativasSemPerguntar == 0 && !continuarTentando())
                break;
        }
        const Desfecho desfecho = tentarNaVez(c, trava, *caixa, falha);
        if (trava.tomadaDeOutro())
            c.log(QStringLiteral("22042017102204"), QStringLiteral("Trava de gravacao tomada de detentor parado"));
        if (desfecho == Desfecho::Repetir) {
            Grava_Log_Transacao({},
                QStringLiteral("Vai voltar ao loop de transacao InserePed_Master() ID "
                               "01012018212801 iContadorDeInsercaoVenBasic=")
                    + QString::number(tentativa));
            continue;
        }
        if (desfecho == Desfecho::Gravado) {
            resultado.chave = c.chave;
            resultado.numero = c.numero;
            resultado.transferencias = c.pedido.transferencias + c.transferenciasFeitas;
        }
        break;
    }

    if (resultado.gravado()) {
        QString erroEspelho;
        resultado.arquivoEspelho = GravaEspelho(c, true, &erroEspelho);
        if (!erroEspelho.isEmpty())
            ExibeMsg(erroEspelho, QStringLiteral("GRAVANDO ESPELHO"), MsgInformacao);
        c.log(QStringLiteral("21042015153621b"), QStringLiteral("Final Gravação com sucesso"));
        c.mostrar(QStringLiteral("- Final Gravação com sucesso - MSG-21042015153621d"));
        AtualizaCadastroClientes(c);
    } else {
        liberarTrava(trava, c);
        if (falha)
            ExibeMsg(falha->texto, falha->titulo, MsgErro);
    }
    Grava_Log_Transacao({}, QStringLiteral("FIMX_FIMX"));
    return resultado;
}

} // namespace

namespace {
ResultadoGravacaoPedido gravarNovo(const PedidoParaGravar& pedido, const OpcoesGravacaoPedido& opcoes)
{
    Grava_Valor_Ini(sessao().sPastaSistema + QStringLiteral("Matriz\\DadosDo_IP_Logado_") + plataforma::ipLocal()
            + QStringLiteral(".ini"),
        QStringLiteral("VENDAS"), QStringLiteral("COD_FILIAL_DA_ULTIMA_VENDA_POR_ESTE_IP"),
        QString::number(pedido.filial));
    if (config("PEDIDO-SALVAR_LOG_GRAVACAO_PED_ORC") == QLatin1String("S")
        && Prepara_Arquivo_Log_PedOrc(siglaTipo(pedido.tipo)))
        estadoLogs().sArquivoLogAtual = estadoLogs().sPastaLogPedOrc + estadoLogs().sNomeLogPedOrc;
    // The items are written in the same unit of work as the header: a header without items cannot be
    // committed, so the old check for one (and its cancellation) has nothing left to catch.
    return inserir(pedido, opcoes);
}
} // namespace

ResultadoGravacaoPedido InserePed_Master(const PedidoParaGravar& pedido, const OpcoesGravacaoPedido& opcoes)
{
    return gravacaoProtegida([&] { return inserir(pedido, opcoes); });
}

ResultadoGravacaoPedido GravarPed(const PedidoParaGravar& pedido, const OpcoesGravacaoPedido& opcoes)
{
    return gravacaoProtegida([&] { return gravarNovo(pedido, opcoes); });
}

} // namespace pellurix
