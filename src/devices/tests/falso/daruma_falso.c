/* A fake of the Daruma library for the tests of the type-11 driver: every command is written to a
   journal with its arguments; the error numbers of the commands (one per command, in turn; "000" once
   the script runs out), the methods' return code and the texts of the reading functions are scripted
   through the FalsoEcf_ functions. Built by the test build only; the program never ships it. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#if defined(_WIN32)
#define EXPORTA __declspec(dllexport)
#define CHAMADA __stdcall
#else
#define EXPORTA __attribute__((visibility("default")))
#define CHAMADA
#endif

static char diario[65536];
static int retorno = 1;
static int busca = 1;

#define ERROS 16
static char erros[ERROS][8];
static int proximoErro = 0;
static int errosScript = 0;

#define RESPOSTAS 16
static char nomes[RESPOSTAS][64];
static char textos[RESPOSTAS][400];

static void escreve(const char* texto)
{
    size_t usado = strlen(diario);
    for (; *texto && usado + 3 < sizeof diario; ++texto) {
        if (*texto == '\r' || *texto == '\n') {
            diario[usado++] = '\\';
            diario[usado++] = *texto == '\r' ? 'r' : 'n';
        } else {
            diario[usado++] = *texto;
        }
    }
    diario[usado] = 0;
}

static void anota(const char* nome, int n, const char** args)
{
    int i;
    escreve(nome);
    escreve("(");
    for (i = 0; i < n; ++i) {
        if (i)
            escreve("|");
        escreve(args[i]);
    }
    escreve(")");
    strncat(diario, "\n", sizeof diario - strlen(diario) - 1);
}

static const char* resposta(const char* nome)
{
    int i;
    for (i = 0; i < RESPOSTAS; ++i)
        if (strcmp(nomes[i], nome) == 0)
            return textos[i];
    return 0;
}

/* Written over the caller's buffer, at most `tamanho` characters. */
static void responde(const char* nome, char* buffer, size_t tamanho)
{
    const char* texto = resposta(nome);
    size_t n;
    if (!texto)
        return;
    n = strlen(texto);
    memcpy(buffer, texto, n < tamanho ? n : tamanho);
}

/* ---- the script ---- */

EXPORTA void FalsoEcf_Reiniciar(void)
{
    diario[0] = 0;
    retorno = 1;
    busca = 1;
    proximoErro = errosScript = 0;
    memset(erros, 0, sizeof erros);
    memset(nomes, 0, sizeof nomes);
    memset(textos, 0, sizeof textos);
}
EXPORTA const char* FalsoEcf_Diario(void) { return diario; }
EXPORTA void FalsoEcf_Reiniciar_Diario(void) { diario[0] = 0; }
EXPORTA void FalsoEcf_Retorno(int codigo) { retorno = codigo; }
EXPORTA void FalsoEcf_Busca(int codigo) { busca = codigo; }
/* The error number of the next command not yet scripted. */
EXPORTA void FalsoEcf_Erro(const char* numero)
{
    if (errosScript < ERROS)
        snprintf(erros[errosScript++], sizeof erros[0], "%s", numero);
}
EXPORTA void FalsoEcf_Resposta(const char* nome, const char* texto)
{
    int i;
    for (i = 0; i < RESPOSTAS; ++i) {
        if (nomes[i][0] == 0 || strcmp(nomes[i], nome) == 0) {
            snprintf(nomes[i], sizeof nomes[i], "%s", nome);
            snprintf(textos[i], sizeof textos[i], "%s", texto);
            return;
        }
    }
}

/* ---- the library: the last command's error ---- */

EXPORTA int CHAMADA eRetornarAvisoErroUltimoCMD_ECF_Daruma(char* aviso, char* erro)
{
    responde("aviso", aviso, 300);
    responde("erro", erro, 300);
    return 1;
}
EXPORTA int CHAMADA rStatusUltimoCmd_ECF_Daruma(char* erro, char* aviso, int* a, int* b)
{
    const char* numero = proximoErro < errosScript ? erros[proximoErro++] : "000";
    memcpy(erro, numero, strlen(numero) < 4 ? strlen(numero) : 4);
    memcpy(aviso, "000", 3);
    *a = *b = 0;
    return 1;
}
EXPORTA int CHAMADA eInterpretarRetorno_ECF_Daruma(int codigo, char* texto)
{
    char numero[16];
    snprintf(numero, sizeof numero, "ret %d", codigo);
    memcpy(texto, numero, strlen(numero));
    return 1;
}

/* ---- the library: commands ---- */

#define COMANDO(nome, n, ...)                                                                                   \
    EXPORTA int CHAMADA nome(__VA_ARGS__)                                                                       \
    {                                                                                                           \
        const char* args[] = { ARGS_##n };                                                                      \
        anota(#nome, n, args);                                                                                  \
        return retorno;                                                                                         \
    }
#define ARGS_0 ""
#define ARGS_1 a
#define ARGS_2 a, b
#define ARGS_3 a, b, c
#define ARGS_7 a, b, c, d, e, f, g
#define ARGS_8 a, b, c, d, e, f, g, h

COMANDO(iCFAbrir_ECF_Daruma, 3, char* a, char* b, char* c)
COMANDO(iCFVender_ECF_Daruma, 8, char* a, char* b, char* c, char* d, char* e, char* f, char* g, char* h)
COMANDO(iCFTotalizarCupom_ECF_Daruma, 2, char* a, char* b)
COMANDO(iCFEfetuarPagamento_ECF_Daruma, 3, char* a, char* b, char* c)
COMANDO(iCFEncerrarConfigMsg_ECF_Daruma, 1, char* a)
COMANDO(iCFCancelar_ECF_Daruma, 0, void)
COMANDO(iLeituraX_ECF_Daruma, 0, void)
COMANDO(iReducaoZ_ECF_Daruma, 2, char* a, char* b)
COMANDO(regAlterarValor_Daruma, 2, char* a, char* b)
COMANDO(iMFLer_ECF_Daruma, 2, char* a, char* b)
COMANDO(iSangria_ECF_Daruma, 2, char* a, char* b)
COMANDO(iSuprimento_ECF_Daruma, 2, char* a, char* b)
COMANDO(eAbrirGaveta_ECF_Daruma, 0, void)
COMANDO(confHabilitarHorarioVerao_ECF_Daruma, 0, void)
COMANDO(confDesabilitarHorarioVerao_ECF_Daruma, 0, void)
COMANDO(confCadastrarPadrao_ECF_Daruma, 2, char* a, char* b)
COMANDO(iCCDAbrir_ECF_Daruma, 7, char* a, char* b, char* c, char* d, char* e, char* f, char* g)
COMANDO(iCCDImprimirTexto_ECF_Daruma, 1, char* a)
COMANDO(iCCDFechar_ECF_Daruma, 0, void)
COMANDO(iRGAbrir_ECF_Daruma, 1, char* a)
COMANDO(iRGImprimirTexto_ECF_Daruma, 1, char* a)
COMANDO(iTEF_Fechar_ECF_Daruma, 0, void)

/* ---- the library: readings ---- */

EXPORTA int CHAMADA rVerificarReducaoZ_ECF_Daruma(char* pendente)
{
    const char* args[] = { "" };
    anota("rVerificarReducaoZ_ECF_Daruma", 0, args);
    responde("rVerificarReducaoZ_ECF_Daruma", pendente, 1);
    return 1;
}
EXPORTA int CHAMADA rCFVerificarStatus_ECF_Daruma(char* estado, int* aberto)
{
    const char* texto = resposta("rCFVerificarStatus_ECF_Daruma");
    const char* args[] = { "" };
    anota("rCFVerificarStatus_ECF_Daruma", 0, args);
    *aberto = texto ? atoi(texto) : 0;
    estado[0] = texto ? texto[0] : '0';
    return 1;
}
EXPORTA int CHAMADA rRetornarInformacao_ECF_Daruma(char* indice, char* buffer)
{
    char nome[64];
    const char* args[] = { indice };
    anota("rRetornarInformacao_ECF_Daruma", 1, args);
    snprintf(nome, sizeof nome, "info%s", indice);
    responde(nome, buffer, 21);
    return retorno;
}
EXPORTA int CHAMADA eBuscarPortaVelocidade_ECF_Daruma(void)
{
    const char* args[] = { "" };
    anota("eBuscarPortaVelocidade_ECF_Daruma", 0, args);
    return busca;
}
EXPORTA int CHAMADA rLerAliquotas_ECF_Daruma(char* buffer)
{
    const char* args[] = { "" };
    anota("rLerAliquotas_ECF_Daruma", 0, args);
    responde("rLerAliquotas_ECF_Daruma", buffer, 330);
    return retorno;
}
