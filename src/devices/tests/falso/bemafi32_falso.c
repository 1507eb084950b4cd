/* A fake of the Bematech library for the tests of the type-1 driver: every command is written to a
   journal with its arguments, and the answers (power, return code, status bytes, fiscal flags, the
   texts of the reading functions) are scripted through the FalsoEcf_ functions. Built by the test
   build only; the program never ships it. Compiled with SEM_GAVETA it lacks Bematech_FI_AcionaGaveta. */
#include <stdio.h>
#include <string.h>

#if defined(_WIN32)
#define EXPORTA __declspec(dllexport)
#define CHAMADA __stdcall
#else
#define EXPORTA __attribute__((visibility("default")))
#define CHAMADA
#endif

static char diario[65536];
static int ligada = 1;
static int retorno = 1;
static int ack = 6, st1 = 0, st2 = 0;
static int flags = 0;

#define RESPOSTAS 8
static char nomes[RESPOSTAS][64];
static char textos[RESPOSTAS][64];

/* Appends the text, line breaks written as \r and \n so that one call stays on one line. */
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

static void anota(const char* nome, int n, const char* a, const char* b, const char* c)
{
    const char* args[3] = { a, b, c };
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

static void responde(const char* nome, char* buffer)
{
    int i;
    for (i = 0; i < RESPOSTAS; ++i) {
        if (strcmp(nomes[i], nome) == 0) {
            /* Written over the caller's blanks, as far as the text goes. */
            memcpy(buffer, textos[i], strlen(textos[i]));
            return;
        }
    }
}

/* ---- the script ---- */

EXPORTA void FalsoEcf_Reiniciar(void)
{
    diario[0] = 0;
    ligada = 1;
    retorno = 1;
    ack = 6;
    st1 = 0;
    st2 = 0;
    flags = 0;
    memset(nomes, 0, sizeof nomes);
    memset(textos, 0, sizeof textos);
}
EXPORTA const char* FalsoEcf_Diario(void) { return diario; }
EXPORTA void FalsoEcf_Reiniciar_Diario(void) { diario[0] = 0; }
EXPORTA void FalsoEcf_Ligada(int resposta) { ligada = resposta; }
EXPORTA void FalsoEcf_Retorno(int codigo) { retorno = codigo; }
EXPORTA void FalsoEcf_Status(int a, int s1, int s2)
{
    ack = a;
    st1 = s1;
    st2 = s2;
}
EXPORTA void FalsoEcf_Flags(int f) { flags = f; }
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

/* ---- the library ---- */

#define SEM_ARGS(nome)                                                                                          \
    EXPORTA int CHAMADA nome(void)                                                                              \
    {                                                                                                           \
        anota(#nome, 0, 0, 0, 0);                                                                               \
        return retorno;                                                                                         \
    }
#define UM_TEXTO(nome)                                                                                          \
    EXPORTA int CHAMADA nome(char* a)                                                                           \
    {                                                                                                           \
        anota(#nome, 1, a, 0, 0);                                                                               \
        return retorno;                                                                                         \
    }
#define DOIS_TEXTOS(nome)                                                                                       \
    EXPORTA int CHAMADA nome(char* a, char* b)                                                                  \
    {                                                                                                           \
        anota(#nome, 2, a, b, 0);                                                                               \
        return retorno;                                                                                         \
    }
#define TRES_TEXTOS(nome)                                                                                       \
    EXPORTA int CHAMADA nome(char* a, char* b, char* c)                                                         \
    {                                                                                                           \
        anota(#nome, 3, a, b, c);                                                                               \
        return retorno;                                                                                         \
    }
#define LEITURA(nome)                                                                                           \
    EXPORTA int CHAMADA nome(char* buffer)                                                                      \
    {                                                                                                           \
        char tamanho[16];                                                                                       \
        snprintf(tamanho, sizeof tamanho, "%d", (int)strlen(buffer));                                          \
        anota(#nome, 1, tamanho, 0, 0);                                                                         \
        responde(#nome, buffer);                                                                                \
        return retorno;                                                                                         \
    }

EXPORTA int CHAMADA Bematech_FI_VerificaImpressoraLigada(void) { return ligada; }
EXPORTA int CHAMADA Bematech_FI_RetornoImpressora(int* a, int* s1, int* s2)
{
    *a = ack;
    *s1 = st1;
    *s2 = st2;
    return 1;
}
EXPORTA int CHAMADA Bematech_FI_FlagsFiscais(int* f)
{
    anota("Bematech_FI_FlagsFiscais", 0, 0, 0, 0);
    *f = flags;
    return retorno;
}
EXPORTA int CHAMADA Bematech_FI_VendeItem(char* codigo, char* descricao, char* aliquota, char* tipoQuantidade,
    char* quantidade, int casas, char* valor, char* tipoDesconto, char* desconto)
{
    size_t usado = strlen(diario);
    snprintf(diario + usado, sizeof diario - usado, "Bematech_FI_VendeItem(%s|%s|%s|%s|%s|%d|%s|%s|%s)\n", codigo,
        descricao, aliquota, tipoQuantidade, quantidade, casas, valor, tipoDesconto, desconto);
    return retorno;
}
EXPORTA int CHAMADA Bematech_FI_ProgramaAliquota(char* aliquota, int icms)
{
    char indicador[4];
    snprintf(indicador, sizeof indicador, "%d", icms);
    anota("Bematech_FI_ProgramaAliquota", 2, aliquota, indicador, 0);
    return retorno;
}

SEM_ARGS(Bematech_FI_ResetaImpressora)
SEM_ARGS(Bematech_FI_AbrePortaSerial)
SEM_ARGS(Bematech_FI_FechaPortaSerial)
UM_TEXTO(Bematech_FI_AbreCupom)
TRES_TEXTOS(Bematech_FI_IniciaFechamentoCupom)
DOIS_TEXTOS(Bematech_FI_EfetuaFormaPagamento)
UM_TEXTO(Bematech_FI_TerminaFechamentoCupom)
SEM_ARGS(Bematech_FI_CancelaCupom)
SEM_ARGS(Bematech_FI_LeituraX)
DOIS_TEXTOS(Bematech_FI_ReducaoZ)
DOIS_TEXTOS(Bematech_FI_LeituraMemoriaFiscalData)
UM_TEXTO(Bematech_FI_Sangria)
DOIS_TEXTOS(Bematech_FI_Suprimento)
TRES_TEXTOS(Bematech_FI_EstornoFormasPagamento)
#ifndef SEM_GAVETA
SEM_ARGS(Bematech_FI_AcionaGaveta)
#endif
SEM_ARGS(Bematech_FI_ProgramaHorarioVerao)
LEITURA(Bematech_FI_VerificaTruncamento)
SEM_ARGS(Bematech_FI_ProgramaTruncamento)
SEM_ARGS(Bematech_FI_ProgramaArredondamento)
DOIS_TEXTOS(Bematech_FI_ProgramaFormaPagamentoMFD)
LEITURA(Bematech_FI_NumeroCupom)
LEITURA(Bematech_FI_NumeroReducoes)
LEITURA(Bematech_FI_NumeroSerie)
LEITURA(Bematech_FI_VendaBruta)
LEITURA(Bematech_FI_GrandeTotal)
TRES_TEXTOS(Bematech_FI_AbreComprovanteNaoFiscalVinculado)
UM_TEXTO(Bematech_FI_UsaComprovanteNaoFiscalVinculado)
SEM_ARGS(Bematech_FI_FechaComprovanteNaoFiscalVinculado)
UM_TEXTO(Bematech_FI_RelatorioGerencial)
SEM_ARGS(Bematech_FI_FechaRelatorioGerencial)
